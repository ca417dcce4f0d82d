/*
 * Builds the shared parts of a dialog: the window frame and the pair of coloured buttons. A dialog
 * calls MakeDialogFrame first, lays out its content in the widget it gets back, and passes that
 * widget as the parent of the buttons. The button row comes back without a parent, so the caller
 * has to add it to a layout.
 */
#include "ui/tradedialogs/DialogStyle.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace velkor::widgets {

namespace {

QString ButtonStyle(const char* top, const char* bottom, const char* hoverTop) {
    // %2 stands in both the normal and the hover gradient, so hovering changes only the top
    // colour.
    return QStringLiteral(
               "QPushButton {color: #ffffff;font-family: \"Roboto Mono\";font-size: 12px;font-weight: 700;"
               "border-radius: 2px;background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
               "stop:0 %1, stop:1 %2);}"
               "QPushButton:hover {background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
               "stop:0 %3, stop:1 %2);}"
               "QPushButton:disabled {background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
               "stop:0 #aeaeae, stop:1 #5e5e5e);}")
        .arg(top, bottom, hoverTop);
}

}  // namespace

QWidget* MakeDialogFrame(QDialog* dialog) {
    dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
    // Without the translucent window, its square corners would show behind the rounded central
    // widget.
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    // This becomes the dialog's one top-level layout, so content belongs in a layout on the
    // returned widget.
    auto* outer = new QGridLayout(dialog);
    outer->setObjectName("gridLayout");
    outer->setContentsMargins(0, 0, 0, 0);
    auto* central = new QWidget(dialog);
    central->setObjectName("central_widget");
    central->setAttribute(Qt::WA_StyledBackground);
    central->setStyleSheet(
        "QWidget#central_widget {\nbackground-color: #2E3136;\nborder-radius: 5px;\nborder: 1px solid #45484B;\n}");
    outer->addWidget(central, 0, 0);
    return central;
}

QHBoxLayout* MakeDialogButtonRow(QWidget* parent, const char* acceptName, const char* rejectName, int width,
                                 QPushButton*& accept, QPushButton*& reject) {
    const auto make = [parent, width](const char* name, const QString& style) {
        auto* button = new QPushButton(parent);
        button->setObjectName(name);
        button->setMinimumSize(width, 30);
        button->setStyleSheet(style);
        return button;
    };
    accept = make(acceptName, ButtonStyle("#07BC46", "#098735", "#08CE4A"));
    reject = make(rejectName, ButtonStyle("#F24747", "#E12222", "#FF5959"));
    auto* row = new QHBoxLayout();
    // The equal stretches at both ends keep the buttons centred.
    row->setSpacing(20);
    row->addStretch(1);
    row->addWidget(accept);
    row->addWidget(reject);
    row->addStretch(1);
    return row;
}

}  // namespace velkor::widgets
