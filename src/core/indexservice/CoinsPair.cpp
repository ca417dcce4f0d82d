/*
 * Turns coin pairs into text, using the enumerator's number as the index into a fixed list of
 * names.
 */
#include "core/indexservice/CoinsPair.h"

namespace velkor::core::indexservice {

std::string CoinsPairToString(CoinsPair pair) {
    // The order must follow the enumerators 0 to 25: ETHBTC is 17 and stands at index 17. A new
    // pair needs a name here and a higher kCoinsPairLast.
    static const char* const kNames[] = {
        "Unknown", "XMRBTC",  "XMRORV",  "XMRETH",  "XMRUSDT",  "XMRUSDC", "XMRDAI",
        "BTCORV",  "BTCUSDT", "BTCUSDC", "BTCDAI",  "ORVUSDT",  "ORVUSDC", "ORVDAI",
        "ETHUSDT", "ETHUSDC", "ETHDAI",  "ETHBTC",  "ETHORV",   "USDTDAI", "USDCDAI",
        "USDCUSDT", "XMRUSD", "ETHUSD",  "USDCUSD", "DAIUSD",
    };
    const int32_t value = int32_t(pair);
    if (value < 0 || value > kCoinsPairLast) {
        return "Invalid coins pair";
    }
    return kNames[value];
}

std::string CoinsPairText(CoinsPair pair) {
    return CoinsPairToString(pair) + " (" + std::to_string(int32_t(pair)) + ")";
}

}  // namespace velkor::core::indexservice
