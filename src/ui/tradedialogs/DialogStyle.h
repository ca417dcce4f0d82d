#pragma once

// The look the trade page's dialogs share: a frameless window drawn by a rounded central widget.

#include <QString>

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace velkor::widgets {

// Makes `dialog` frameless and translucent and gives it its central widget (named
// "central_widget", #2E3136 with a 5 px corner radius and a 1 px #45484B border) on a grid.
QWidget* MakeDialogFrame(QDialog* dialog);
// A centred row of the dialog's accepting (green) and rejecting (red) button, named as given and
// each at least `width` x 30; the buttons are handed back through `accept` and `reject`.
QHBoxLayout* MakeDialogButtonRow(QWidget* parent, const char* acceptName, const char* rejectName, int width,
                                 QPushButton*& accept, QPushButton*& reject);

}  // namespace velkor::widgets
