/*
 * Defines the shared style sheets as global strings, the field ones assembled from two templates
 * over a common font block. Globals of one source file are initialised from top to bottom, so the
 * font block has to stay above the sheets that use it. Initialisers of globals in other source
 * files cannot count on these strings being filled yet.
 */
#include "ui/widgets/StyleConstants.h"

namespace velkor::widgets {

namespace {

const QString kFieldFont =
    "font-family: \"Roboto Mono\";\nfont-size: 12px;\nfont-weight: 400;\ncolor: #FFFFFF;\nbackground-color: transparent;\n";

// Fills %1 with the widget type and %2 with the font block. The three transparent borders take the
// same one pixel as the red ones of ErrorField, so the text does not move when a field switches
// between the two sheets.
QString NormalField(const char* type) {
    return QString("%1 {\n%2border-top: 1px solid transparent;\nborder-left: 1px solid transparent;\n"
                   "border-right: 1px solid transparent;\nborder-bottom: 1px dashed #9B9B9B;\n}\n")
        .arg(type, kFieldFont);
}

QString ErrorField(const char* type) {
    return QString("%1 {\n%2border: 1px solid rgba(255, 0, 0, 150);\n}\n").arg(type, kFieldFont);
}

}  // namespace

const QString AddressFieldNormalStyleSheet = NormalField("QLineEdit");
const QString AddressFieldErrorStyleSheet = ErrorField("QLineEdit");
const QString AmountFieldNormalStyleSheet = NormalField("QLineEdit");
const QString AmountFieldErrorStyleSheet = ErrorField("QLineEdit");
const QString ColumnLabelStyleSheet =
    "QLabel#ColumnLabel { background-color: rgba(0, 0, 0, 0); color: rgba(255, 255, 255, 255); }";
const QString StepsTableStyleSheet =
    "QTableView { background-color: #2e3136; }\n"
    "QMenu { color: #FFFFFF; background-color: #494C53; border: 1px solid #272A2D; }\n"
    "QMenu::item { background-color: rgba(0, 0, 0, 0); }\n"
    "QMenu::item:selected { background-color: rgba(255, 255, 255, 50); }";
const QString CheckBoxIndicatorStyleSheet =
    "QCheckBox::indicator:unchecked { background: none; border: none; image: "
    "url(:/res/svg/ui/checkbox-indicator-unchecked.svg); } QCheckBox::indicator:checked { background: none; border: "
    "none; image: url(:/res/svg/ui/checkbox-indicator-checked.svg); }";
// A QWidget selector also matches subclasses and the children of the widget that gets the sheet.
const QString EvenRowStyleSheet = "QWidget {background-color: #393C43;}";
// The order of the rules matters: a button pressed under the cursor matches both hover and
// pressed, and the later rule wins where they set the same property. The extra top and left
// padding nudges the caption while the button is held down.
const QString CancelButtonStyleSheet =
    "QPushButton {\ncolor: #FFFFFF;\nborder-radius: 2px;\n"
    "background: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 #F24747, stop:1 #E12222);\n}\n"
    "QPushButton:hover {\nbackground: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 #F24747, "
    "stop:1 #D12222);\nborder: 1px solid rgba(255, 255, 255, 100);\n}\n"
    "QPushButton:pressed {\nbackground: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 #E24747, "
    "stop:1 #C12222);\npadding-top: 1px;\npadding-left: 1px;\n}\n";

}  // namespace velkor::widgets
