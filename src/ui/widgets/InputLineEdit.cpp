#include "ui/widgets/InputLineEdit.h"

#include <QHash>

#include <algorithm>

namespace velkor::widgets {

InputLineEdit::InputLineEdit(QWidget* parent) : QLineEdit(parent) {
    // textEdited fires for the user's edits only, so text set from code is never reverted.
    connect(this, &QLineEdit::textEdited, this, &InputLineEdit::OnTextEdited);
    // The room the field asks for follows its number.
    connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
    UpdateValidators(true);
    setText(QString());
}

QSize InputLineEdit::minimumSizeHint() const {
    QSize size = QLineEdit::minimumSizeHint();
    // A number that does not fit shows only its end ("60000.000" read as "000"): the layout
    // gives the field room for its whole text (and its caption wraps or yields instead).
    const QMargins margins = textMargins() + contentsMargins();
    const int textWidth = fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right() +
                          2 * kTextSideGap + 2;
    size.setWidth(std::max(size.width(), textWidth));
    return size;
}

void InputLineEdit::SetMaxIntegerDigits(int digits) {
    maxIntegerDigits_ = std::max(digits, 0);
    UpdateValidators(true);
    lastAccepted_.clear();
    clear();
}

void InputLineEdit::SetMaxDecimalDigits(int digits) {
    maxDecimalDigits_ = std::max(digits, 0);
    UpdateValidators(true);
    lastAccepted_.clear();
    clear();
}

void InputLineEdit::SetPatterns(int mode, const QList<QRegularExpression>& patterns) {
    mode_ = mode;
    patterns_ = patterns;
    lastAccepted_.clear();
    clear();
}

void InputLineEdit::UpdateValidators(bool rebuild) {
    if (!rebuild) {
        return;
    }
    patterns_.clear();
    QString pattern;
    if (mode_ == 0) {
        const QString point =
            (maxIntegerDigits_ > 0 || maxDecimalDigits_ > 0) ? QStringLiteral("\\.") : QString();
        pattern = QStringLiteral("^(\\d{%1,%2})(%3|%3\\d{%4,%5})?$")
                      .arg(maxIntegerDigits_ > 0 ? 1 : 0)
                      .arg(maxIntegerDigits_)
                      .arg(point)
                      .arg(maxDecimalDigits_ > 0 ? 1 : 0)
                      .arg(maxDecimalDigits_);
    } else {
        pattern = QStringLiteral("\\w");
    }
    // Compiled once per pattern in the process, not on every keystroke nor for every field: the
    // trade page's fields set their limits one by one as it is built, each a compilation, and
    // most fields share their limits. Fields live on the GUI thread only.
    static QHash<QString, QRegularExpression> compiled;
    auto found = compiled.find(pattern);
    if (found == compiled.end()) {
        QRegularExpression expression(pattern);
        expression.optimize();
        found = compiled.insert(pattern, expression);
    }
    patterns_.append(*found);
}

bool InputLineEdit::Matches(const QString& text) const {
    return std::any_of(patterns_.cbegin(), patterns_.cend(),
                       [&text](const QRegularExpression& pattern) { return pattern.match(text).hasMatch(); });
}

void InputLineEdit::Restore(int cursor) {
    setText(lastAccepted_);
    setCursorPosition(std::min(cursor, static_cast<int>(lastAccepted_.size())));
}

void InputLineEdit::OnTextEdited(const QString& text) {
    const int cursor = cursorPosition();
    if (mode_ != 0) {
        if (text.isEmpty()) {
            lastAccepted_.clear();
            clear();
            return;
        }
        if (Matches(text)) {
            lastAccepted_ = text;
            return;
        }
        Restore(cursor);
        return;
    }

    QString candidate = text;
    candidate.replace(QLatin1Char(','), QLatin1Char('.'));
    candidate = candidate.trimmed();
    if (candidate.isEmpty()) {
        lastAccepted_.clear();
        setText(QString());
        return;
    }
    int shift = 0;
    if (candidate.startsWith(QLatin1Char('.'))) {
        candidate.prepend(QLatin1Char('0'));
        shift = 1;
    }
    if (Matches(candidate)) {
        lastAccepted_ = candidate;
        setText(candidate);
        setCursorPosition(std::min(cursor + shift, static_cast<int>(candidate.size())));
        return;
    }
    Restore(cursor + shift);
}

}  // namespace velkor::widgets

#include "moc_InputLineEdit.cpp"
