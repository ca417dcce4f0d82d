#pragma once

// Tolerance comparisons of decimals and the test for decimal text. Two values are equal at
// precision p when they differ by less than 10^-p; a NaN operand makes every comparison false.
// Includes the 100-digit decimal: use it only where decimal arithmetic is done.

#include "app/utils/Float100.h"

#include <cstdint>
#include <string>

namespace velkor::utils {

// True when the text parses as a finite decimal (non-zero as well when `nonZero`); negative
// values pass. Never throws.
bool IsDecimalNumber(const std::string& text, bool nonZero = false);

// |a - b| < 10^-precision; false when the difference is NaN. Precisions 0 to 41 use a table
// built at start-up; a larger one computes its power on each call, and once that power
// underflows the decimal type only identical values are equal.
bool DecimalEqual(const float100_t& a, const float100_t& b, uint32_t precision);

// a > b outside the tolerance band; false with a NaN operand.
bool DecimalGreater(const float100_t& a, const float100_t& b, uint32_t precision);

// DecimalGreater or DecimalEqual.
bool DecimalGreaterOrEqual(const float100_t& a, const float100_t& b, uint32_t precision);

// a < b outside the tolerance band; false with a NaN operand.
bool DecimalLess(const float100_t& a, const float100_t& b, uint32_t precision);

// The value in fixed notation rounded to digits + 2 places and then cut to `digits` places; with
// `trim`, or when `digits` is 0, trailing zeros of the fraction and a bare separator go too.
std::string DecimalToString(const float100_t& value, unsigned digits, bool trim);

// DecimalLess or DecimalEqual.
bool DecimalLessOrEqual(const float100_t& a, const float100_t& b, uint32_t precision);

}  // namespace velkor::utils
