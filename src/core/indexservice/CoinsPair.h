#pragma once

// The coin pairs the price index knows. A pair's name reads base coin then quote coin: a rate of
// XMRBTC is the price of one XMR in BTC. Values 1 to 21 are the ids of the wallet's currency
// pairs; 22 to 25 are dollar pairs the index keeps for itself.

#include <cstdint>
#include <string>

namespace velkor::core::indexservice {

enum class CoinsPair : int32_t {
    Unknown = 0,
    XMRBTC = 1,
    XMRORV = 2,
    XMRETH = 3,
    XMRUSDT = 4,
    XMRUSDC = 5,
    XMRDAI = 6,
    BTCORV = 7,
    BTCUSDT = 8,
    BTCUSDC = 9,
    BTCDAI = 10,
    ORVUSDT = 11,
    ORVUSDC = 12,
    ORVDAI = 13,
    ETHUSDT = 14,
    ETHUSDC = 15,
    ETHDAI = 16,
    ETHBTC = 17,
    ETHORV = 18,
    USDTDAI = 19,
    USDCDAI = 20,
    USDCUSDT = 21,
    XMRUSD = 22,
    ETHUSD = 23,
    USDCUSD = 24,
    DAIUSD = 25,
};

constexpr int32_t kCoinsPairLast = 25;

// The enumerator's name ("XMRBTC"); "Invalid coins pair" for a value outside the enumeration.
std::string CoinsPairToString(CoinsPair pair);

// The pair as log lines show it: "XMRBTC (1)".
std::string CoinsPairText(CoinsPair pair);

}  // namespace velkor::core::indexservice
