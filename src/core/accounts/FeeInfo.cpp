/*
 * Prints a fee rate in units of the coin that pays it, and compares rates by coin and value.
 */
#include "core/accounts/FeeInfo.h"

#include "core/coins/Coin.h"

#include <stdexcept>

namespace velkor::core {

std::string FeeInfo::ToString(int digits) const {
    if (!coin) {
        throw std::runtime_error("fee info without coin");
    }
    // A token's fee is paid in its chain's own coin.
    const coins::Coin& payer =
        (coin->token_type == coins::TokenType::Token && coin->parent) ? *coin->parent : *coin;
    // The default precision comes from the payer, because a token may have a different number of
    // decimals than its chain's coin.
    if (digits < 0) {
        digits = static_cast<int>(payer.coin_value.scale_digits);
    }
    return payer.coin_value.ToString(payer.coin_value.FromSmallestUnits(value), digits);
}

bool FeeInfo::operator==(const FeeInfo& other) const {
    return coins::CoinPtrEqual(coin, other.coin) && value == other.value;
}

}  // namespace velkor::core
