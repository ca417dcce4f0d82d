/*
 * Collects the two digit counts and derives the smallest-unit count by integer multiplication,
 * which avoids a floating-point power.
 */
#include "core/coins/CoinPrecisionBuilder.h"

namespace velkor::core::coins {

CoinPrecisionBuilder& CoinPrecisionBuilder::SetPrecisionDigits(uint32_t digits) {
    precision_digits_ = digits;
    return *this;
}

CoinPrecisionBuilder& CoinPrecisionBuilder::SetScaleDigits(uint32_t digits) {
    scale_digits_ = digits;
    return *this;
}

CoinPrecision CoinPrecisionBuilder::Build() {
    // Restarting from 1 makes a repeated Build give the same count: 8 scale digits give 100000000,
    // and 0 digits give 1.
    small_coins_in_coin_ = 1;
    for (uint32_t i = 0; i < scale_digits_; ++i) {
        small_coins_in_coin_ *= 10;
    }
    return CoinPrecision{precision_digits_, scale_digits_, small_coins_in_coin_};
}

}  // namespace velkor::core::coins
