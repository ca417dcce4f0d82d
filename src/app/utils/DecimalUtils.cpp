/*
 * Compares decimals within a tolerance, tests decimal text and formats values. DecimalEqual
 * decides what counts as the same, and the four ordering functions build on it, so at one
 * precision two ordinary values are exactly one of less, equal or greater.
 */
#include "app/utils/DecimalUtils.h"

#include <array>
#include <string>

namespace velkor::utils {
namespace {

constexpr uint32_t kTableSize = 42;

const std::array<float100_t, kTableSize>& ToleranceTable() {
    static const std::array<float100_t, kTableSize> table = [] {
        std::array<float100_t, kTableSize> t;
        for (uint32_t p = 0; p < kTableSize; ++p) {
            t[p] = float100_t("1e-" + std::to_string(p));
        }
        return t;
    }();
    return table;
}

// Built during static initialisation, so the comparisons inside the order-book loops never parse.
[[maybe_unused]] const auto& kToleranceTableAtStart = ToleranceTable();

bool IsNan(const float100_t& v) {
    return boost::multiprecision::isnan(v);
}

}  // namespace

bool IsDecimalNumber(const std::string& text, bool nonZero) {
    if (text.empty()) {
        return false;
    }
    try {
        const float100_t value = ParseFloat100(text);
        if (!boost::multiprecision::isfinite(value)) {
            return false;
        }
        return !(nonZero && value.is_zero());
    } catch (...) {
        return false;
    }
}

bool DecimalEqual(const float100_t& a, const float100_t& b, uint32_t precision) {
    // Infinity minus infinity is NaN, so two infinities of the same sign are not equal here.
    const float100_t d = boost::multiprecision::abs(float100_t(a - b));
    if (IsNan(d)) {
        return false;
    }
    if (precision < kTableSize) {
        // The bound is exclusive: at precision 2, 1.001 and 1.005 are equal (0.004 < 0.01), but
        // 1.00 and 1.01 are not.
        return d < ToleranceTable()[precision];
    }
    const float100_t tolerance =
        boost::multiprecision::pow(float100_t(10), -static_cast<long long>(precision));
    // No difference is below a zero tolerance, so without this case even identical values would be
    // unequal.
    return tolerance.is_zero() ? d.is_zero() : d < tolerance;
}

bool DecimalGreater(const float100_t& a, const float100_t& b, uint32_t precision) {
    return !IsNan(a) && !IsNan(b) && a > b && !DecimalEqual(a, b, precision);
}

bool DecimalGreaterOrEqual(const float100_t& a, const float100_t& b, uint32_t precision) {
    return DecimalGreater(a, b, precision) || DecimalEqual(a, b, precision);
}

bool DecimalLess(const float100_t& a, const float100_t& b, uint32_t precision) {
    return !IsNan(a) && !IsNan(b) && a < b && !DecimalEqual(a, b, precision);
}

bool DecimalLessOrEqual(const float100_t& a, const float100_t& b, uint32_t precision) {
    return DecimalLess(a, b, precision) || DecimalEqual(a, b, precision);
}

std::string DecimalToString(const float100_t& value, unsigned digits, bool trim) {
    // The two extra places keep the rounding away from the digits shown: with 2 digits, 1.999
    // becomes "1.9990" and is cut to "1.99". Only a value as close as 1.99999 rounds up, to
    // "2.0000" and then "2.00".
    std::string text = value.str(static_cast<std::streamsize>(digits + 2), std::ios_base::fixed);
    const size_t point = text.find_first_of(".,");
    // Text without a separator, such as that of a NaN, has no fraction to cut.
    if (point == std::string::npos) {
        return text;
    }
    if (text.size() - point - 1 > digits) {
        text.resize(point + 1 + digits);
    }
    // "1.50" becomes "1.5" and "100.00" becomes "100"; zeros before the separator stay. With 0
    // digits the cut leaves "7.", and the separator goes here.
    if (digits == 0 || trim) {
        while (text.back() == '0' && text.size() > point + 1) {
            text.pop_back();
        }
        if (text.size() == point + 1) {
            text.pop_back();
        }
    }
    return text;
}

}  // namespace velkor::utils
