#include "core/coins/Coin.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/orders/FloatingOrder.h"
#include "core/orders/FloatingOrderPricing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace velkor::test::floating_order_pricing_test {

using namespace velkor::core;
using namespace velkor::core::orders;

namespace {

float100_t Decimal(const char* text) {
    return velkor::utils::ParseFloat100(text);
}

class FloatingOrderPricingTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto coinTable = std::make_shared<coins::Coins>(true);
        pairs = std::make_shared<currencies::CurrencyPairs>(std::make_shared<assets::Assets>(coinTable));
        for (const auto& coin : coinTable->mainnet_coins) {
            if (coin->code == "XMR" && xmr.empty()) {
                xmr = coin->coin_uid;
            } else if (coin->code == "BTC" && btc.empty()) {
                btc = coin->coin_uid;
            }
        }
        ASSERT_TRUE(pairs->Find(xmr, btc));
    }

    // 2 XMR of which 1.5 are still open, sold in lots of 0.5 at `price`.
    OrderPtr Floating(const char* factor, const char* price = "0.005", const char* id = "f1") const {
        return std::make_shared<FloatingOrder>(
            OrderOperation::Sell, id, OrderAsset(xmr, "XMR", Decimal("2"), Decimal("1.5"), Decimal("0.5")),
            OrderAsset(btc, "BTC", Decimal("0.01"), Decimal("0.0075"), Decimal("0")), Decimal(price), Decimal(factor),
            OrderMaker("maker", "04ab"), 1700000000000);
    }

    std::shared_ptr<currencies::CurrencyPairs> pairs;
    std::string xmr;
    std::string btc;
};

}  // namespace

TEST(RoundToDigits, HalvesGoUpAndDoublesCountAsStored) {
    const struct {
        float100_t value;
        int digits;
        const char* expected;
    } cases[] = {
        {Decimal("1.005"), 2, "1.01"},      {Decimal("1.0049"), 2, "1"},     {float100_t(1.005), 2, "1"},
        {Decimal("0.0051234"), 6, "0.005123"}, {Decimal("0.00522546"), 6, "0.005225"}, {Decimal("2.5"), 0, "3"},
        {Decimal("-1.5"), 0, "-1"},         {Decimal("-1.51"), 0, "-2"},     {Decimal("123.456"), -2, "123"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToDigits(c.value, c.digits), Decimal(c.expected)) << velkor::utils::ToString(c.value);
    }
    EXPECT_EQ(RoundToDigits(1.005, 2), Decimal("1"));
    EXPECT_TRUE(boost::multiprecision::isnan(RoundToDigits(std::numeric_limits<double>::quiet_NaN(), 4)));
    EXPECT_TRUE(boost::multiprecision::isinf(RoundToDigits(std::numeric_limits<double>::infinity(), 4)));
}

TEST_F(FloatingOrderPricingTest, AFloatingOrderFollowsTheRateTimesItsFactor) {
    ASSERT_EQ(pairs->Find(xmr, btc)->price_precision, 6);
    const OrderPtr limit = std::make_shared<LimitOrder>(
        OrderOperation::Sell, "l1", OrderAsset(xmr, "XMR", Decimal("1"), Decimal("1"), Decimal("0.5")),
        OrderAsset(btc, "BTC", Decimal("0.005"), Decimal("0.005"), Decimal("0")), Decimal("0.005"), OrderMaker("maker", "04ab"), 1);
    // A floating order whose codes name another pair, though its uids are XMR/BTC.
    nlohmann::json otherCodes = {{"beta_asset", {{"coin_uid", btc}, {"coin_code", "ETH"}}}};
    const OrderPtr otherPair(Floating("1.02", "0.005", "f2")->Clone(otherCodes));
    const Orders own = {limit, Floating("1.02"), otherPair};

    const Orders amended = RepriceFloatingOrders(own, "XMR", "BTC", float100_t(0.0051234), *pairs);
    ASSERT_EQ(amended.size(), 1u);
    const auto& order = *amended[0];
    EXPECT_EQ(order.GetType(), OrderType::Floating);
    EXPECT_EQ(order.GetId(), "f1");
    EXPECT_EQ(order.GetPrice(), Decimal("0.005225"));
    EXPECT_EQ(dynamic_cast<const FloatingOrder&>(order).GetPercent(), Decimal("1.02"));
    // Only the price and the open beta amount follow the rate.
    EXPECT_EQ(order.GetAlphaAsset(), own[1]->GetAlphaAsset());
    EXPECT_EQ(order.GetBetaAsset().current_amount, Decimal("0.0078375"));
    EXPECT_EQ(order.GetBetaAsset().total_amount, Decimal("0.01"));
    EXPECT_EQ(order.GetBetaAsset().coin_uid, btc);
    EXPECT_EQ(order.GetMaker(), own[1]->GetMaker());
    EXPECT_EQ(order.GetCreationTimestamp(), own[1]->GetCreationTimestamp());
    // The handed-in order is left as it was.
    EXPECT_EQ(own[1]->GetPrice(), Decimal("0.005"));

    // The same rate again finds the order at its price already: nothing to amend.
    EXPECT_TRUE(RepriceFloatingOrders(amended, "XMR", "BTC", float100_t(0.0051234), *pairs).empty());
    // An update of another pair, or one on which the user has only limit orders, amends nothing.
    EXPECT_TRUE(RepriceFloatingOrders(own, "XMR", "USDT", float100_t(0.1), *pairs).empty());
    EXPECT_TRUE(RepriceFloatingOrders({limit}, "XMR", "BTC", float100_t(0.006), *pairs).empty());
}

TEST_F(FloatingOrderPricingTest, NoOrderIsAmendedToAPriceThatIsNotAFinitePositiveNumber) {
    const Orders own = {Floating("1.02")};
    for (const double rate : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::infinity()}) {
        EXPECT_TRUE(RepriceFloatingOrders(own, "XMR", "BTC", float100_t(rate), *pairs).empty()) << rate;
    }
    // A factor of zero or less would give the coins away.
    EXPECT_TRUE(RepriceFloatingOrders({Floating("0")}, "XMR", "BTC", float100_t(0.005), *pairs).empty());
    EXPECT_TRUE(RepriceFloatingOrders({Floating("-0.5")}, "XMR", "BTC", float100_t(0.005), *pairs).empty());
    // A rate so small that it rounds to zero at the pair's decimals as well.
    EXPECT_TRUE(RepriceFloatingOrders(own, "XMR", "BTC", float100_t(0.0000001), *pairs).empty());
    // An order carrying a NaN price is re-priced to a sound one.
    const Orders amended = RepriceFloatingOrders({Floating("1", "nan")}, "XMR", "BTC", float100_t(0.005), *pairs);
    ASSERT_EQ(amended.size(), 1u);
    EXPECT_EQ(amended[0]->GetPrice(), Decimal("0.005"));
}
}  // namespace velkor::test::floating_order_pricing_test
