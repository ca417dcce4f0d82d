#pragma once

// Swap records, orders and confirmations for the encrypted-table and migration tests.

#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/orders/LimitOrder.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/trades/Trade.h"
#include "protocol/coin-swap-msg-confirm.pb.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace velkor::test {

// The mainnet coin of the code from the built-in table.
inline core::coins::CoinPtr MainnetCoin(const std::string& code) {
    const core::coins::Coins coins(true);
    for (const auto& coin : coins.mainnet_coins) {
        if (coin->code == code) {
            return coin;
        }
    }
    return nullptr;
}

// A valid mainnet XMR/BTC sell of `amount` XMR in lots of 0.5 at 0.005 BTC whose stated total is
// deliberately off (the migration recomputes it), made by `maker`.
inline core::orders::OrderPtr MakeOrder(const std::string& id, const std::string& maker,
                                        const char* amount = "2") {
    using namespace core::orders;
    return std::make_shared<LimitOrder>(
        OrderOperation::Sell, id,
        OrderAsset(MainnetCoin("XMR")->coin_uid, "XMR", float100_t(amount), float100_t(amount),
                   float100_t("0.5")),
        OrderAsset(MainnetCoin("BTC")->coin_uid, "BTC", float100_t("0.5"), float100_t("0.5"), float100_t(0)),
        float100_t("0.005"), OrderMaker(maker, maker + "-address"), 1700000000000);
}

// A swap of the trade between a maker and a taker client, carrying `secret` in its exchanged data.
inline core::swaps::coinswap::CoinSwap MakeSwap(const std::string& swapId, const std::string& makerId,
                                                const std::string& takerId, const std::string& secret) {
    const auto maker = MakeOrder("maker-order", makerId);
    const auto taker = MakeOrder("taker-order", takerId);
    auto trade = std::make_shared<core::trades::Trade>(swapId, maker->GetAlphaAsset(), maker->GetBetaAsset(),
                                                       maker, taker);
    core::swaps::coinswap::CoinSwap swap(trade, 1700000000000);
    swap.GetCommunication().data["alice"]["secret"] = secret;
    swap.SetSwapStatusText("Übergabe läuft");
    return swap;
}

// The compact JSON of a record, as the store encrypts it.
inline std::string CompactJson(const core::swaps::coinswap::CoinSwap& swap) {
    nlohmann::json json = nlohmann::json::object();
    swap.ToJson(json);
    return json.dump();
}

inline velkor::swaps::coinswap::protocol::MessageConfirm MakeConfirm(const std::string& uuid,
                                                                     const std::string& msgUuid,
                                                                     int64_t timestamp,
                                                                     bool confirmed = true) {
    velkor::swaps::coinswap::protocol::MessageConfirm confirm;
    confirm.set_uuid(uuid);
    confirm.set_msg_uuid(msgUuid);
    confirm.set_confirmed(confirmed);
    confirm.set_timestamp_ms(timestamp);
    confirm.set_address("peer-" + msgUuid);
    return confirm;
}

}  // namespace velkor::test
