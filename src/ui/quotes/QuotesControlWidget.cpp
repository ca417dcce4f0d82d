/*
 * Lays out one shared-style button at the left of a narrow bar and passes its click on as the
 * widget's own signal.
 */
#include "ui/quotes/QuotesControlWidget.h"

#include "ui/quotes/QuotesStyle.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

QuotesControlWidget::QuotesControlWidget(QWidget* parent) : QWidget(parent) {
    if (objectName().isEmpty()) {
        setObjectName("QuotesControlWidget");
    }
    resize(114, 20);
    setWindowTitle("Form");
    setStyleSheet(QString());
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName("horizontalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(15, 0, 15, 0);
    button_ = velkor::quotes::MakeMoreButton(this);
    layout->addWidget(button_);
    // The expanding spacer takes the spare width and keeps the button at the left.
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Connects signal to signal, dropping the button's checked argument.
    connect(button_, &QPushButton::clicked, this, &QuotesControlWidget::Clicked);
}

#include "moc_QuotesControlWidget.cpp"
