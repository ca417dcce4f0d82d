/*
 * Paints its own text over the style sheet's background instead of handing it to QLabel, and
 * reserves height for the wrapped lines whenever the text is set.
 */
#include "ui/widgets/AccountAddressLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace velkor::widgets {

namespace {
// Measuring and painting share these flags; with different wrapping, the reserved height would not
// match the painted lines.
constexpr int kTextFlags = Qt::AlignCenter | Qt::TextWrapAnywhere;
}

AccountAddressLabel::AccountAddressLabel(QWidget* parent) : QLabel(parent) {}

void AccountAddressLabel::SetText(const QString& text) {
    text_ = text;
    const QRect bounds = QFontMetrics(font()).boundingRect(rect(), kTextFlags, text_);
    setMinimumHeight(bounds.height());
    update();
}

void AccountAddressLabel::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // The widget primitive paints the style sheet's background; the text is ours.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    style()->drawItemText(&painter, rect(), kTextFlags, palette(), isEnabled(), text_);
}

}  // namespace velkor::widgets

#include "moc_AccountAddressLabel.cpp"
