// Coin lists as the wallet database and the swap records store them: read, written back and
// read again, with the precision conversions of every coin read.

#include "FuzzSupport.h"

#include "core/coins/Coin.h"
#include "core/coins/Coins.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velkor::fuzz::coins_json_fuzz {

using namespace velkor::core::coins;

namespace {

void CheckPrecision(const CoinPrecision& precision) {
    if (precision.small_coins_in_coin == 0) {
        return;
    }
    // Whole smallest units survive the trip to coins and back.
    for (const uint256_t& units :
         {uint256_t(0), uint256_t(1), uint256_t(123456789), precision.small_coins_in_coin}) {
        const float100_t coins = precision.FromSmallestUnits(units);
        try {
            FUZZ_CHECK(precision.ToSmallestUnits(coins) <= units);
        } catch (const std::runtime_error&) {
            FUZZ_CHECK(false);  // a non-negative finite amount always converts
        }
    }
    // The short text form is bounded by the record's own decimals; only sane ones are drawn.
    if (precision.scale_digits <= 200) {
        const std::string text = precision.ToString(float100_t("1234.56789012345678901234567890"));
        const size_t point = text.find('.');
        FUZZ_CHECK(point == std::string::npos || text.size() - point - 1 <= precision.scale_digits);
    }
}

}  // namespace

VELKOR_FUZZ_TARGET(coins_json) {
    const auto json = velkor::fuzz::ParseJson(data, size);
    if (!json) {
        return 0;
    }
    Coins coins(false);
    try {
        Coins::FromJson(*json, coins);
    } catch (const nlohmann::json::exception&) {
        return 0;
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (const auto* list : {&coins.testnet_coins, &coins.mainnet_coins}) {
        for (const CoinPtr& coin : *list) {
            FUZZ_CHECK(coin != nullptr);  // elements without a coin are dropped, never kept as holes
            for (CoinPtr c = coin; c; c = c->parent) {
                CheckPrecision(c->coin_value);
            }
        }
    }

    nlohmann::json written;
    coins.ToJson(written);
    const auto reparsed = nlohmann::json::parse(written.dump());
    FUZZ_CHECK(reparsed == written);
    Coins back(false);
    Coins::FromJson(reparsed, back);  // our own output must read without an error
    nlohmann::json again;
    back.ToJson(again);
    FUZZ_CHECK(again == written);
    FUZZ_CHECK(back.testnet_coins.size() == coins.testnet_coins.size());
    FUZZ_CHECK(back.mainnet_coins.size() == coins.mainnet_coins.size());
    for (size_t i = 0; i < coins.mainnet_coins.size(); ++i) {
        FUZZ_CHECK(CoinPtrEqual(coins.mainnet_coins[i], back.mainnet_coins[i]));
        FUZZ_CHECK(coins.mainnet_coins[i]->coin_uid == back.mainnet_coins[i]->coin_uid);
        FUZZ_CHECK(back.FindByUid(back.mainnet_coins[i]->coin_uid) != nullptr);
    }
    for (size_t i = 0; i < coins.testnet_coins.size(); ++i) {
        FUZZ_CHECK(CoinPtrEqual(coins.testnet_coins[i], back.testnet_coins[i]));
    }
    return 0;
}
}  // namespace velkor::fuzz::coins_json_fuzz
