#pragma once

// Swap records of a wallet with its own store, as the swap lists show them: a trade of XMR for
// BTC with a status, a step log and the finished flag, stored or handed to the (not started) swap
// processor.

#include "ui/common/StoredWallet.h"
#include "ui/common/TestWallet.h"

#include "core/coins/Coins.h"
#include "core/database/IVelkorDatabase.h"
#include "core/orders/LimitOrder.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapRoadMap.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "core/trades/Trade.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velkor::test {

using velkor::core::swaps::coinswap::CoinSwap;

struct Swaps : velkor::test::StoredWallet {
    velkor::core::coins::CoinPtr xmr = velkor::test::TestnetCoin(*wallet->GetCoins(), "XMR");
    velkor::core::coins::CoinPtr btc = velkor::test::TestnetCoin(*wallet->GetCoins(), "BTC");

    // A swap of 1.5 XMR for 0.0075 BTC at 0.005 in which this client sold XMR; `makerId` names the
    // maker of both orders.
    CoinSwap Make(const std::string& id, int64_t created, bool finished, const std::string& status,
                  const std::string& makerId = {}) const {
        using namespace velkor::core::orders;
        const OrderAsset alpha(xmr->coin_uid, xmr->code, float100_t("1.5"), float100_t("1.5"), float100_t("0.5"));
        const OrderAsset beta(btc->coin_uid, btc->code, float100_t("0.0075"), float100_t("0.0075"), 0);
        const OrderMaker maker(makerId.empty() ? clientId : makerId, "04ab");
        auto sell = std::make_shared<LimitOrder>(OrderOperation::Sell, id + "-m", alpha, beta, float100_t("0.005"),
                                                 maker, created);
        auto buy = std::make_shared<LimitOrder>(OrderOperation::Buy, id + "-t", alpha, beta, float100_t("0.005"),
                                                maker, created);
        CoinSwap swap(std::make_shared<velkor::core::trades::Trade>(id, alpha, beta, sell, buy), created);
        swap.SetCommonData("from-coin-uid", xmr->coin_uid);
        swap.SetCommonData("to-coin-uid", btc->coin_uid);
        swap.SetCommonData("swap-is-finished", finished);
        swap.SetSwapStatusText(status);
        swap.AddSwapLog({2, "Funded", {{"txid", "ab"}}, created + 1});
        swap.AddSwapLog({7, "Odd state", {}, created + 2});
        return swap;
    }
    // Gives `swap` the road start (passed), funding (where it stands), finish (ahead).
    static void SetRoad(CoinSwap& swap) {
        using velkor::core::swaps::MakeRoadPoint;
        using State = velkor::core::swaps::SwapRoadPoint::State;
        const auto finish = MakeRoadPoint(State::Next, "finish", "Finished");
        const auto fund = MakeRoadPoint(State::Current, "fund", "Funding", {finish});
        velkor::core::swaps::SwapRoadMap road(MakeRoadPoint(State::Previous, "start", "Started", {fund}));
        EXPECT_TRUE(road.SetCurrentRoad({"start", "fund", "finish"}));
        swap.GetRoadMap() = road;
    }
    void Store(const CoinSwap& swap) const { EXPECT_TRUE(wallet->GetDatabase()->AddOrUpdateCoinSwap(swap)); }
    velkor::core::swaps::coinswap::SwapProcessor* Processor() const {
        return dynamic_cast<velkor::core::swaps::coinswap::SwapProcessor*>(wallet->GetSwapProcessor());
    }
};

}  // namespace velkor::test
