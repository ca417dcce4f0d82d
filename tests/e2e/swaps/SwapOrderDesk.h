#pragma once

// A wallet's order service on its node of the real relay, wired as the wallet wires it: every
// trade it agrees goes to the wallet's swap processor. `Node` is a swap-run wallet of the e2e
// harness (its relay proxy, wallet, client id and processor).

#include "app/utils/Float100.h"
#include "core/coins/Coin.h"
#include "core/orders/LimitOrder.h"
#include "core/orderservice_distributed/OrderBookController.h"
#include "core/orderservice_distributed/OrderService.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "core/trades/ITrade.h"
#include "support/SwapTestNode.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QUuid>

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace velkor::test {

class SwapOrderDesk {
public:
    template <typename Node>
    explicit SwapOrderDesk(Node& node)
        : wallet_(node.GetWallet()),
          service_(*node.RelayProxy(), orderservice_distributed::Ticks(1'200'000'000),
                   node.GetWallet().GetDatabaseSettings(), node.GetClientUuid().toString(QUuid::WithBraces)) {
        auto& processor = node.GetProcessor();
        QObject::connect(
            &service_, &orderservice_distributed::OrderService::NewTrade, &service_,
            [this, &processor](core::trades::TradePtr trade) {
                {
                    std::lock_guard lock(mutex_);
                    trades_.push_back(trade);
                }
                processor.StartNewSwap(trade);
            },
            Qt::DirectConnection);
        service_.Start();
    }

    // Places a limit order of `amount` of the alpha coin at `price` units of the beta coin each,
    // as the trade page hands it over (the service stamps its id and maker); the order's id.
    std::string Place(core::orders::OrderOperation operation, const std::string& alphaCode, const std::string& betaCode,
                      const std::string& amount, const std::string& price) {
        using namespace core::orders;
        const float100_t alpha(amount);
        const float100_t beta = float100_t(alpha * float100_t(price));
        const OrderPtr order = std::make_shared<LimitOrder>(
            operation, "draft", OrderAsset(CoinOf(alphaCode)->coin_uid, alphaCode, alpha, alpha, alpha),
            OrderAsset(CoinOf(betaCode)->coin_uid, betaCode, beta, beta, float100_t(0)), float100_t(price),
            OrderMaker("", ""), 1700000000000);
        const auto [id, placed] = service_.AddOrders({order});
        return placed ? id : std::string();
    }
    bool Sees(const std::string& orderId) { return service_.GetOrderBook().GetOrder(orderId, false) != nullptr; }
    std::vector<core::trades::TradePtr> Trades() {
        std::lock_guard lock(mutex_);
        return trades_;
    }

private:
    core::coins::CoinPtr CoinOf(const std::string& code) {
        for (auto* account : wallet_.GetAccounts()) {
            if (account->GetCoin()->code == code) {
                return account->GetCoin();
            }
        }
        throw std::runtime_error("no account of " + code);
    }

    core::wallet::Wallet& wallet_;
    orderservice_distributed::OrderService service_;
    std::mutex mutex_;
    std::vector<core::trades::TradePtr> trades_;
};

// The maker's sell of `amount` of the alpha coin at `price` placed on `maker`, and once `taker`
// sees it, the taker's crossing buy of the same: both desks must agree one trade, made of those
// two orders, within a minute each; that trade is put in `trade`. Call it under
// ASSERT_NO_FATAL_FAILURE: a step that does not come ends the case.
inline void CrossOrders(SwapOrderDesk& maker, SwapOrderDesk& taker, const std::string& alphaCode,
                        const std::string& betaCode, const std::string& amount, const std::string& price,
                        core::trades::TradePtr& trade) {
    using core::orders::OrderOperation;
    const std::string sellId = maker.Place(OrderOperation::Sell, alphaCode, betaCode, amount, price);
    ASSERT_FALSE(sellId.empty());
    ASSERT_TRUE(WaitForCondition([&] { return taker.Sees(sellId); }, std::chrono::seconds(60)));
    const std::string buyId = taker.Place(OrderOperation::Buy, alphaCode, betaCode, amount, price);
    ASSERT_FALSE(buyId.empty());
    ASSERT_TRUE(WaitForCondition([&] { return maker.Trades().size() == 1 && taker.Trades().size() == 1; },
                                 std::chrono::seconds(60)));
    trade = maker.Trades().front();
    ASSERT_EQ(taker.Trades().front()->GetId(), trade->GetId());
    EXPECT_EQ(trade->GetMakerOrder()->GetId(), sellId);
    EXPECT_EQ(trade->GetTakerOrder()->GetId(), buyId);
}

}  // namespace velkor::test
