/*
 * Creates the flat "..." button in one place, so its callers get the same look.
 */
#include "ui/quotes/QuotesStyle.h"

#include <QPushButton>

namespace velkor::quotes {

// `parent` owns the button; layout and click handling are left to the caller.
QPushButton* MakeMoreButton(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName("button");
    button->setMinimumSize(30, 20);
    button->setText("...");
    button->setFlat(true);
    button->setStyleSheet(
        "color: #efad0d;\nfont-family: \"Roboto Mono\";\nfont-size: 10px;\nfont-weight: 400;\nline-height: "
        "23px;\nborder: none;\n");
    return button;
}

}  // namespace velkor::quotes
