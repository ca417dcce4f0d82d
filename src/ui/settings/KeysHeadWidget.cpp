/*
 * Builds a header strip from nested box layouts: a title row and, below it, two column captions,
 * spaced by empty widgets instead of layout spacing. The constructor creates the labels without
 * text and ends with Retranslate(), the one place that sets it. A language change comes in through
 * changeEvent() and runs the same method, so the labels must exist before either path reaches it.
 */
#include "ui/settings/KeysHeadWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A width of 0 leaves the gap free to stretch sideways, as the full-width vertical gaps need; the
// height is fixed either way.
QWidget* MakeGap(QWidget* parent, const char* name, int width, int height) {
    auto* gap = new QWidget(parent);
    gap->setObjectName(name);
    if (width > 0) {
        gap->setFixedWidth(width);
    }
    gap->setFixedHeight(height);
    return gap;
}

}  // namespace

KeysHeadWidget::KeysHeadWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("KeysHeadWidget");
    resize(780, kHeight);
    auto* top = new QVBoxLayout(this);
    top->setObjectName("topLayout");
    top->setSpacing(0);
    top->setContentsMargins(0, 0, 18, 0);
    top->addWidget(MakeGap(this, "widget", 0, 24));
    auto* first = new QHBoxLayout();
    first->setObjectName("horizontalLayout");
    first->setSpacing(0);
    first->addWidget(MakeGap(this, "widget_2", 21, 16));
    label_ = new QLabel(this);
    label_->setObjectName("label");
    label_->setStyleSheet("color: #efad0d;\nfont-family: \"Roboto Mono\";\nfont-size: 14px;\nfont-weight: 700;\n");
    first->addWidget(label_);
    top->addLayout(first);
    top->addWidget(MakeGap(this, "widget_4", 0, 27));
    auto* second = new QHBoxLayout();
    second->setObjectName("horizontalLayout_2");
    second->setSpacing(0);
    // The captions line up by sums: 57 for this gap plus 199 for the first caption puts the second
    // at x = 256.
    second->addWidget(MakeGap(this, "widget_5", 57, 11));
    const char* captionStyle = "color: #b2b2c0;\nfont-family: \"Roboto Mono\";\nfont-size: 10px;\nfont-weight: 500;\n";
    label2_ = new QLabel(this);
    label2_->setObjectName("label_2");
    label2_->setFixedWidth(199);
    label2_->setStyleSheet(captionStyle);
    label3_ = new QLabel(this);
    label3_->setObjectName("label_3");
    label3_->setStyleSheet(captionStyle);
    second->addWidget(label2_);
    second->addWidget(label3_);
    top->addLayout(second);
    auto* last = new QWidget(this);
    last->setObjectName("widget_3");
    top->addWidget(last);
    Retranslate();
}

void KeysHeadWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        Retranslate();
    }
    QWidget::changeEvent(event);
}

void KeysHeadWidget::Retranslate() {
    label_->setText(tr("All assets:"));
    label2_->setText(tr("Asset:"));
    label3_->setText(tr("Public address:"));
}

#include "moc_KeysHeadWidget.cpp"
