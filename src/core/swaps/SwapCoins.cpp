/*
 * Sorts coins into the kinds the swap code branches on and computes the BTC-like fee. The tests
 * read only the coin's own fields, so they need no wallet or network.
 */
#include "core/swaps/SwapCoins.h"

#include "core/accounts/BitcoinAccount.h"
#include "core/coins/Coin.h"

#include <cstdint>

namespace velkor::core::swaps {

using velkor::core::coins::TokenStandard;
using velkor::core::coins::TokenType;

int32_t CoinTypeOf(const velkor::core::coins::Coin& coin) {
    return static_cast<int32_t>(coin.coin_type);
}

bool IsBtcLikeCoin(const velkor::core::coins::Coin& coin) {
    return CoinTypeOf(coin) == kBitcoinType || CoinTypeOf(coin) == kOrvelleType;
}

// Not the opposite of IsErc20Coin: a token of another standard fails both tests.
bool IsNativeCoin(const velkor::core::coins::Coin& coin) {
    return coin.token_type == TokenType::Native && coin.token_standard == TokenStandard::None;
}

bool IsErc20Coin(const velkor::core::coins::Coin& coin) {
    return coin.token_type == TokenType::Token && coin.token_standard == TokenStandard::ERC20;
}

std::shared_ptr<velkor::core::coins::Coin> FeePayingCoin(const std::shared_ptr<velkor::core::coins::Coin>& coin) {
    // A token without a parent is returned as it is, and null stays null.
    return coin && coin->token_type == TokenType::Token && coin->parent ? coin->parent : coin;
}

boost::multiprecision::uint256_t BtcLikeTxFee(const boost::multiprecision::uint256_t& rate,
                                              const boost::multiprecision::uint256_t& vsize) {
    // The mask makes the cut to 64 bits explicit: a rate of 2^64 + 7 counts as 7.
    const auto low = static_cast<uint64_t>(rate & boost::multiprecision::uint256_t(UINT64_MAX));
    return velkor::core::accounts::CalculateTxFee(low, static_cast<uint64_t>(vsize));
}

}  // namespace velkor::core::swaps
