#pragma once

// How many decimals one coin has and how many smallest units (satoshi, piconero, wei) make one
// coin, with the conversions every balance, fee and order amount goes through. Amounts never pass
// through base-2 floating point.

#include "app/utils/Float100.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace velkor::core::coins {

struct CoinPrecision {
    uint32_t precision_digits = 0;  // significant digits; stored and compared only
    uint32_t scale_digits = 0;      // decimals of one coin; the default digits of ToString
    uint256_t small_coins_in_coin = 0;

    // Whole smallest units in `amount`, the fraction dropped. Throws std::runtime_error for a
    // negative or non-finite amount, a count beyond 256 bits, or a record without smallest units.
    uint256_t ToSmallestUnits(const float100_t& amount) const;

    // `units` divided by the units in one coin (exact for a power of ten); keeps the sign.
    // Throws std::runtime_error for a record without smallest units.
    float100_t FromSmallestUnits(const int256_t& units) const;
    float100_t FromSmallestUnits(const uint256_t& units) const;

    // At most `digits` decimals (scale_digits for -1), cut rather than rounded beyond them,
    // trailing zeros and a bare point dropped: 0.123456789 at 8 gives "0.12345678".
    std::string ToString(const float100_t& value, int digits = -1) const;

    bool operator==(const CoinPrecision& other) const = default;
};

void to_json(nlohmann::json& j, const CoinPrecision& precision);
// Reads the keys present; a key of the wrong JSON type throws the type error 302, a
// "small_coins_in_coin" text that is not an integer the multiprecision parse error.
void from_json(const nlohmann::json& j, CoinPrecision& precision);

}  // namespace velkor::core::coins
