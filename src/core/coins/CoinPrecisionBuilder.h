#pragma once

#include "core/coins/CoinPrecision.h"

namespace velkor::core::coins {

// Builds a CoinPrecision whose smallest-unit count is 10 to the power of the scale digits.
class CoinPrecisionBuilder {
public:
    CoinPrecisionBuilder& SetPrecisionDigits(uint32_t digits);
    CoinPrecisionBuilder& SetScaleDigits(uint32_t digits);
    CoinPrecision Build();

private:
    uint32_t precision_digits_ = 0;
    uint32_t scale_digits_ = 0;
    uint256_t small_coins_in_coin_ = 0;
};

}  // namespace velkor::core::coins
