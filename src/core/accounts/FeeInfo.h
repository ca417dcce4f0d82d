#pragma once

// The network fee rate of an account: per 1000 virtual bytes for the BTC-like coins, the gas
// price in wei for the Ethereum chains, always in smallest units of the coin that pays it.

#include <boost/multiprecision/cpp_int.hpp>

#include <QMetaType>

#include <memory>
#include <string>

using boost::multiprecision::uint256_t;

namespace velkor::core {

namespace coins {
struct Coin;
}

struct FeeInfo {
    // The account's coin; a token's fee is printed with its parent coin's precision.
    std::shared_ptr<coins::Coin> coin;
    uint256_t value = 0;

    // The rate in whole coins of the paying coin with `digits` decimals (that coin's scale digits
    // when negative), cut and trimmed as CoinPrecision::ToString does. Throws std::runtime_error
    // without a coin.
    std::string ToString(int digits = -1) const;

    bool operator==(const FeeInfo& other) const;
};

}  // namespace velkor::core

Q_DECLARE_METATYPE(velkor::core::FeeInfo)
