/*
 * Converts decimals to 256-bit integers through one template that checks first and converts last.
 */
#include "app/utils/DecimalToInteger.h"

#include <limits>
#include <stdexcept>

namespace velkor::utils {

namespace {
template <class Int>
Int WholePart(const float100_t& value) {
    // A NaN compares false with both bounds, so the range test below would let it through.
    if (!boost::multiprecision::isfinite(value)) {
        throw std::range_error("not a finite number: " + value.str());
    }
    static const float100_t kMin(std::numeric_limits<Int>::min());
    static const float100_t kMax(std::numeric_limits<Int>::max());
    // Truncating before the range test lets -0.5 become 0 for the unsigned type, while -1.5
    // becomes -1 and throws.
    const float100_t whole = boost::multiprecision::trunc(value);
    if (whole < kMin || whole > kMax) {
        throw std::range_error("number out of range: " + value.str());
    }
    if (whole.is_zero()) {
        return Int(0);
    }
    return whole.template convert_to<Int>();
}
}  // namespace

uint256_t WholeUint256(const float100_t& value) {
    return WholePart<uint256_t>(value);
}

int256_t WholeInt256(const float100_t& value) {
    return WholePart<int256_t>(value);
}

}  // namespace velkor::utils
