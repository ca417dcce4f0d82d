/*
 * Checks typed amounts and prints exact ones purely on strings, so no binary rounding can alter a
 * digit. Refusal tests the form first and the lengths last, and the first test that fails decides
 * the message.
 */
#include "ui/send/SendAmountText.h"

#include <QObject>
#include <QRegularExpression>

#include <algorithm>

namespace velkor::widgets::send_amount {

QString Refusal(const QString& text, int integerDigits, int decimals, const QString& code) {
    if (text.isEmpty()) {
        return QString();
    }
    // "1e5" is a number to a programmer and a typo to most users: neither is guessed.
    static const QRegularExpression exponent(QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)[eE][+-]?[0-9]+$"));
    // Tested before the signs, since "1e-5" also contains a minus and would otherwise get the
    // message about signs.
    if (exponent.match(text).hasMatch()) {
        return QObject::tr("Enter the amount in plain digits, such as 0.5, without an exponent.");
    }
    if (text.contains(QLatin1Char('-')) || text.contains(QLatin1Char('+'))) {
        return QObject::tr("Enter the amount without a sign, such as 0.5.");
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    const auto digitsOnly = [](const QString& part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // ".5" and "5." pass, a lone "." does not. In "1.2.3" the second point lands in the fraction
    // "2.3" and is refused there.
    if (!digitsOnly(whole) || !digitsOnly(fraction) || (whole.isEmpty() && fraction.isEmpty())) {
        return QObject::tr("Enter the amount as a number, such as 0.5.");
    }
    if (fraction.size() > decimals) {
        return QObject::tr("%1 has at most %2 digits after the decimal point.").arg(code).arg(decimals);
    }
    // Leading zeros don't use up the limit: "007" counts as one digit.
    qsizetype leadingZeros = 0;
    while (leadingZeros < whole.size() && whole.at(leadingZeros) == u'0') {
        ++leadingZeros;
    }
    if (whole.size() - leadingZeros > integerDigits) {
        return QObject::tr("The amount is too large.");
    }
    return QString();
}

QString ExactText(const uint256_t& units, int decimals) {
    QString digits = QString::fromStdString(units.str());
    if (decimals <= 0) {
        return digits;
    }
    if (digits.size() <= decimals) {
        // Padding leaves at least one digit before the point: 5 units at 2 decimals become "005",
        // then "0.05".
        digits = QString(decimals + 1 - digits.size(), u'0') + digits;
    }
    QString fraction = digits.right(decimals);
    while (fraction.endsWith(u'0')) {
        fraction.chop(1);
    }
    const QString whole = digits.left(digits.size() - decimals);
    return fraction.isEmpty() ? whole : whole + u'.' + fraction;
}

}  // namespace velkor::widgets::send_amount
