#pragma once

// Pieces the two quote widgets share.

class QPushButton;
class QWidget;

namespace velkor::quotes {

// The flat "..." button of both quote widgets, named "button".
QPushButton* MakeMoreButton(QWidget* parent);

}  // namespace velkor::quotes
