/*
 * These tests pin down what a trade keeps when it is written to JSON, read back, cloned, compared
 * or carried in a QVariant. The helpers build fixed orders and trades, so two trades differ only
 * in the taker order a test passes in. Comparisons go through TradesEqual, which looks at
 * contents, while raw pointer checks show where order objects are shared or replaced.
 */
#include "core/orders/FloatingOrder.h"
#include "core/trades/Trade.h"

#include <gtest/gtest.h>
#include <QMetaType>
#include <QVariant>
#include <nlohmann/json.hpp>

namespace velkor::test::trade_test {

using namespace velkor::core;
using orders::OrderAsset;
using trades::Trade;
using trades::TradePtr;

namespace {
// The amounts agree with the price: 2 XMR at 0.005 comes to 0.01 BTC.
orders::OrderPtr Order(const char* id, orders::OrderOperation operation) {
    return std::make_shared<orders::LimitOrder>(
        operation, id, OrderAsset("xmr-uid", "XMR", float100_t(2), float100_t(2), float100_t("0.5")),
        OrderAsset("btc-uid", "BTC", float100_t("0.01"), float100_t("0.01"), float100_t(0)),
        float100_t("0.005"), orders::OrderMaker("maker", "address"), 1700000000000);
}

// The trade covers half of the maker order, 1 XMR for 0.005 BTC. The taker may be null, which
// stands for a trade without a taker order.
TradePtr MakeTrade(orders::OrderPtr taker) {
    return std::make_shared<Trade>(
        "match-1", OrderAsset("xmr-uid", "XMR", float100_t(1), float100_t(1), float100_t("0.5")),
        OrderAsset("btc-uid", "BTC", float100_t("0.005"), float100_t("0.005"), float100_t(0)),
        Order("maker-order", orders::OrderOperation::Sell), std::move(taker));
}

// Dumping to text and parsing again makes the trade survive real serialization, not just a copy of
// the in-memory JSON tree.
TradePtr RoundTrip(const TradePtr& trade) {
    nlohmann::json j;
    trade->ToJson(j);
    auto read = std::make_shared<Trade>();
    read->FromJson(nlohmann::json::parse(j.dump()));
    return read;
}
}  // namespace

TEST(Trade, JsonRoundTripIncludingAnEmptyTakerOrder) {
    const TradePtr full = MakeTrade(Order("taker-order", orders::OrderOperation::Buy));
    EXPECT_TRUE(trades::TradesEqual(RoundTrip(full), full));
    const TradePtr noTaker = MakeTrade(nullptr);
    nlohmann::json j;
    noTaker->ToJson(j);
    // A missing taker still writes its key, with null data and no type, whereas a present order
    // names its type.
    EXPECT_EQ(j.at("taker_order"), nlohmann::json({{"data", nullptr}}));
    EXPECT_EQ(j.at("maker_order").at("type"), "Limit");
    const TradePtr read = RoundTrip(noTaker);
    EXPECT_EQ(read->GetTakerOrder(), nullptr);
    EXPECT_TRUE(trades::TradesEqual(read, noTaker));
    EXPECT_FALSE(trades::TradesEqual(read, full));
}

TEST(Trade, ReadingReplacesOrdersAndRejectsWrongTypes) {
    const TradePtr trade = MakeTrade(Order("taker-order", orders::OrderOperation::Buy));
    const orders::OrderPtr maker = trade->GetMakerOrder();
    // An empty object in the overrides clears the clone's maker order instead of leaving the
    // source's order in place.
    const TradePtr emptied(trade->Clone({{"maker_order", nlohmann::json::object()}}));
    EXPECT_EQ(emptied->GetMakerOrder(), nullptr);
    EXPECT_EQ(maker->GetId(), "maker-order");  // the old order object is untouched

    try {
        Trade().FromJson({{"id", 5}});
        FAIL() << "a numeric id must not read";
    } catch (const nlohmann::json::type_error& e) {
        // 302 is the JSON library's id for a value of the wrong type, so an unrelated type error
        // would not pass.
        EXPECT_EQ(e.id, 302);
    }
    // The library's own exceptions do not derive from std::runtime_error, so text that is no
    // number must be reported by another error than the one above.
    EXPECT_THROW(trade->Clone({{"alpha_asset", {{"total_amount", "lots"}}}}), std::runtime_error);
}

TEST(Trade, EqualityAndSharing) {
    const TradePtr a = MakeTrade(Order("taker-order", orders::OrderOperation::Buy));
    const TradePtr b = MakeTrade(Order("taker-order", orders::OrderOperation::Buy));
    // The orders are separate objects, so the equality below can only come from their contents.
    EXPECT_NE(a->GetMakerOrder().get(), b->GetMakerOrder().get());
    EXPECT_TRUE(trades::TradesEqual(a, b));
    const TradePtr c = MakeTrade(Order("other-taker", orders::OrderOperation::Buy));
    EXPECT_FALSE(trades::TradesEqual(a, c));
    EXPECT_TRUE(trades::TradesEqual(nullptr, nullptr));
    EXPECT_FALSE(trades::TradesEqual(a, nullptr));

    const TradePtr clone(a->Clone());
    // A clone without overrides shares its order objects with the source.
    EXPECT_EQ(clone->GetMakerOrder().get(), a->GetMakerOrder().get());
    EXPECT_EQ(clone->GetTakerOrder().get(), a->GetTakerOrder().get());
    EXPECT_EQ(clone->GetType(), 1);
}

TEST(Trade, TravelsInAQVariant) {
    trades::RegisterTradeMetaTypes();
    // Lookup by the alias name depends on the registration above.
    EXPECT_TRUE(QMetaType::fromName("TradePtr").isValid());
    const TradePtr trade = MakeTrade(nullptr);
    const QVariant variant = QVariant::fromValue(trade);
    EXPECT_EQ(variant.value<TradePtr>().get(), trade.get());
}
}  // namespace velkor::test::trade_test
