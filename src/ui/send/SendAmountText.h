#pragma once

// The send dialog's amounts as text: what the user types into the amount field is read as it
// stands or refused with a reason, never rewritten into another number; what the Summary shows is
// every digit of the smallest units the transaction moves.

#include "app/utils/Float100.h"

#include <QString>

namespace velkor::widgets::send_amount {

// Why `text` cannot be read as an amount of a coin with at most `integerDigits` digits before
// and `decimals` after the decimal point ("." the only separator; the field turns a typed comma
// into it); empty when it can, or when the text is empty. A sign, an exponent or any other
// character is refused, not dropped: "-1" is not 1 and "1e5" is not 15.
QString Refusal(const QString& text, int integerDigits, int decimals, const QString& code);

// `units` smallest units of a coin with `decimals` decimals, exactly: every significant digit,
// trailing zeros of the fraction and a bare point dropped (1000000000 at 18 gives
// "0.000000001").
QString ExactText(const uint256_t& units, int decimals);

}  // namespace velkor::widgets::send_amount
