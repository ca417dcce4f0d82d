#include "ui/tradedialogs/DialogStyle.h"

#include <QDialog>
#include <QGridLayout>
#include <QPushButton>

namespace velkor::widgets {

namespace {

QString ButtonStyle(const char* top, const char* bottom, const char* hoverTop) {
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
    dialog->setAttribute(Qt::WA_TranslucentBackground);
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

QPushButton* MakeDialogButton(QWidget* parent, const char* name, int width, bool accepting) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumSize(width, 30);
    button->setStyleSheet(accepting ? ButtonStyle("#07BC46", "#098735", "#08CE4A")
                                    : ButtonStyle("#F24747", "#E12222", "#FF5959"));
    return button;
}

}  // namespace velkor::widgets
