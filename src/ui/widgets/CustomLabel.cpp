/*
 * Derives the shown text from the kept full text, so shortening never loses characters.
 */
#include "ui/widgets/CustomLabel.h"

#include "ui/widgets/ElideMiddle.h"

namespace velkor::widgets {

CustomLabel::CustomLabel(QWidget* parent) : QLabel(parent) {}

void CustomLabel::SetElideEnabled(bool enabled) {
    elide_ = enabled;
    Refresh();
}

void CustomLabel::setText(const QString& text) {
    full_text_ = text;
    Refresh();
}

void CustomLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (elide_) {
        Refresh();
    }
}

void CustomLabel::Refresh() {
    // The qualified call matters: this class's setText would overwrite full_text_ with the
    // shortened text and recurse.
    QLabel::setText(elide_ ? ElideMiddle(full_text_, QStringLiteral("..."), QFontMetrics(font()), width())
                           : full_text_);
}

}  // namespace velkor::widgets

#include "moc_CustomLabel.cpp"
