#pragma once

// The kinds of coin a swap's fee rules tell apart, and the one fee rule of BTC-like chains.

#include <boost/multiprecision/cpp_int.hpp>

#include <memory>

namespace velkor::core::coins {
struct Coin;
}

namespace velkor::core::swaps {

// SLIP-44 types the swap rules name.
constexpr int32_t kBitcoinType = 0;
constexpr int32_t kEthereumType = 60;
constexpr int32_t kMoneroType = 128;
constexpr int32_t kOrvelleType = 185;

int32_t CoinTypeOf(const velkor::core::coins::Coin& coin);
// BTC or ORV.
bool IsBtcLikeCoin(const velkor::core::coins::Coin& coin);
// Native and of no token standard.
bool IsNativeCoin(const velkor::core::coins::Coin& coin);
// A token of the ERC-20 standard.
bool IsErc20Coin(const velkor::core::coins::Coin& coin);
// The coin that pays the coin's fees: a token's chain coin, else the coin itself.
std::shared_ptr<velkor::core::coins::Coin> FeePayingCoin(const std::shared_ptr<velkor::core::coins::Coin>& coin);
// The fee of a BTC-like transaction of `vsize` virtual bytes at an account's fee amount (smallest
// units per 1000 virtual bytes, of which the low 64 bits count).
boost::multiprecision::uint256_t BtcLikeTxFee(const boost::multiprecision::uint256_t& rate,
                                              const boost::multiprecision::uint256_t& vsize);

}  // namespace velkor::core::swaps
