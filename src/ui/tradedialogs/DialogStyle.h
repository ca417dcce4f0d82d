#pragma once

// The look the trade page's dialogs share: a frameless window drawn by a rounded central widget.

#include <QString>

class QDialog;
class QGridLayout;
class QPushButton;
class QWidget;

namespace velkor::widgets {

// Makes `dialog` frameless and translucent and gives it its central widget (named
// "central_widget", #2E3136 with a 5 px corner radius and a 1 px #45484B border) on a grid.
QWidget* MakeDialogFrame(QDialog* dialog);
// An upper-case action button of at least `width` x 30: green for the accepting one, red otherwise.
QPushButton* MakeDialogButton(QWidget* parent, const char* name, int width, bool accepting);

}  // namespace velkor::widgets
