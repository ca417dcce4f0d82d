#pragma once

// Built-in tables and small orders of the mainnet XMR/BTC pair for the order-book tests.

#include "core/assets/Assets.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/orders/LimitOrder.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace velkor::test {

// True once `condition` holds, checked every 10 ms; false when `limit` passed first.
template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

struct OrderBookTables {
    OrderBookTables()
        : coins(std::make_shared<core::coins::Coins>(true)),
          assets(std::make_shared<core::assets::Assets>(coins)),
          pairs(std::make_shared<core::currencies::CurrencyPairs>(assets)),
          xmr(coins->mainnet_coins[0]->coin_uid),
          btc(coins->mainnet_coins[1]->coin_uid),
          xmrBtc(pairs->Find(xmr, btc)) {}

    // An XMR/BTC limit order of `amount` XMR in lots of `lot` at `price` BTC, all texts.
    core::orders::OrderPtr Order(core::orders::OrderOperation operation, const std::string& id,
                                 const std::string& amount, const std::string& lot, const std::string& price,
                                 const std::string& makerId, const std::string& address) const {
        const float100_t alpha(amount);
        const float100_t total = float100_t(alpha * float100_t(price));
        return std::make_shared<core::orders::LimitOrder>(
            operation, id, core::orders::OrderAsset(xmr, "XMR", alpha, alpha, float100_t(lot)),
            core::orders::OrderAsset(btc, "BTC", total, total, float100_t(0)), float100_t(price),
            core::orders::OrderMaker(makerId, address), 1700000000000);
    }

    std::shared_ptr<core::coins::Coins> coins;
    std::shared_ptr<core::assets::Assets> assets;
    core::currencies::CurrencyPairsPtr pairs;
    std::string xmr;
    std::string btc;
    core::currencies::CurrencyPairPtr xmrBtc;
};

}  // namespace velkor::test
