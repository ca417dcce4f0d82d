/*
 * Converts between decimal coin amounts and integer counts of smallest units, and stores the
 * precision record as JSON. Both directions scale by small_coins_in_coin and first check that it
 * is not zero. Going to units is strict, with the amount validated, checked against 256 bits and
 * cut to a whole count; going back is a plain division.
 */
#include "core/coins/CoinPrecision.h"

#include "app/utils/DecimalToInteger.h"
#include "app/utils/DecimalUtils.h"
#include "core/coins/JsonFields.h"

#include <nlohmann/json.hpp>

#include <boost/math/special_functions/fpclassify.hpp>

#include <ios>
#include <limits>
#include <stdexcept>

namespace velkor::core::coins {

namespace {
// A default record has a count of zero: without this check ToSmallestUnits would turn every finite
// amount into 0, and FromSmallestUnits would divide by zero.
void RequireUnits(const uint256_t& smallCoinsInCoin) {
    if (smallCoinsInCoin == 0) {
        throw std::runtime_error("coin precision has no smallest units");
    }
}
}  // namespace

uint256_t CoinPrecision::ToSmallestUnits(const float100_t& amount) const {
    // A NaN, an infinity or a negative amount has no count of smallest units; converting it
    // silently would hand a wrong amount to a transaction.
    if (!boost::multiprecision::isfinite(amount)) {
        throw std::runtime_error("cannot convert a non-finite amount to smallest units");
    }
    // Must follow the finite check, since a NaN compares false with everything and would slip past
    // both this test and the limit below.
    if (amount < 0) {
        throw std::runtime_error("cannot convert a negative amount to smallest units");
    }
    RequireUnits(small_coins_in_coin);
    // With 12 scale digits, 1.5 becomes 1500000000000, and 0.0000000000019 becomes 1.9, which ends
    // as 1 unit.
    const float100_t product = amount * float100_t(small_coins_in_coin);
    // Tested before the conversion, so that only a product within 2^256 - 1 reaches it.
    static const float100_t kLimit = float100_t(std::numeric_limits<uint256_t>::max());
    if (product > kLimit) {
        throw std::runtime_error("amount too large for smallest units");
    }
    return utils::WholeUint256(product);
}

// For signed counts: -2500000000000 at 12 scale digits gives -2.5.
float100_t CoinPrecision::FromSmallestUnits(const int256_t& units) const {
    RequireUnits(small_coins_in_coin);
    return float100_t(units) / float100_t(small_coins_in_coin);
}

float100_t CoinPrecision::FromSmallestUnits(const uint256_t& units) const {
    RequireUnits(small_coins_in_coin);
    return float100_t(units) / float100_t(small_coins_in_coin);
}

std::string CoinPrecision::ToString(const float100_t& value, int digits) const {
    // Only -1 selects scale_digits; any other negative, such as -2, means no decimals. Cast
    // directly, it would become a huge unsigned digit count.
    const unsigned d = digits == -1 ? scale_digits : static_cast<unsigned>(digits < 0 ? 0 : digits);
    return utils::DecimalToString(value, d, true);
}

void to_json(nlohmann::json& j, const CoinPrecision& precision) {
    j = nlohmann::json::object();
    j["precision_digits"] = precision.precision_digits;
    j["scale_digits"] = precision.scale_digits;
    // Written as decimal text, because many JSON readers hold numbers as doubles, which are exact
    // only up to 2^53.
    j["small_coins_in_coin"] = precision.small_coins_in_coin.str();
}

// A missing key keeps the field's present value, so reading into a filled record merges. The unit
// count is taken as stored, not recomputed from scale_digits.
void from_json(const nlohmann::json& j, CoinPrecision& precision) {
    if (const auto it = j.find("precision_digits"); it != j.end()) {
        precision.precision_digits = jsonfields::ReadUInt32(*it);
    }
    if (const auto it = j.find("scale_digits"); it != j.end()) {
        precision.scale_digits = jsonfields::ReadUInt32(*it);
    }
    if (const auto it = j.find("small_coins_in_coin"); it != j.end()) {
        precision.small_coins_in_coin = uint256_t(it->get<std::string>());
    }
}

}  // namespace velkor::core::coins
