#pragma once

// Style sheets shared by pages of several areas; each is built once, before the program starts.

#include <QString>

namespace velkor::widgets {

// The send dialog's address and amount fields, normal and rejected.
extern const QString AddressFieldNormalStyleSheet;
extern const QString AddressFieldErrorStyleSheet;
extern const QString AmountFieldNormalStyleSheet;
extern const QString AmountFieldErrorStyleSheet;
// The swap card's column headers (labels named ColumnLabel) and its steps table with menu.
extern const QString ColumnLabelStyleSheet;
extern const QString StepsTableStyleSheet;
// A check box indicator without background or border, with the checked and unchecked images.
extern const QString CheckBoxIndicatorStyleSheet;
// The background of the cancel cell in even rows of the active-orders table.
extern const QString EvenRowStyleSheet;
// The red cancel button drawn in the active-orders table.
extern const QString CancelButtonStyleSheet;

}  // namespace velkor::widgets
