/*
 * Checks how limit and floating orders are written to JSON and read back: the envelope with its
 * type and data, the text form of decimals, malformed input, cloning with overrides, and equality.
 * MakeLimit and MakeFloating supply fixed orders, and RoundTrip takes an order through envelope,
 * text and parser to a new one. The tests share these helpers but no state.
 */
#include "core/orders/FloatingOrder.h"
#include "core/orders/OrderJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace velkor::test::order_json_test {

using namespace velkor::core::orders;

namespace {
float100_t D(const char* text) {
    return float100_t(text);
}

OrderPtr MakeLimit(const char* price = "0.0052") {
    return std::make_shared<LimitOrder>(
        OrderOperation::Sell, "id-1",
        OrderAsset("1:44:128:128:2:1:0:0:XMR:0:0", "XMR", D("2"), D("1.5"), D("0.5")),
        OrderAsset("1:84:0:0:1:1:0:0:BTC:0:0", "BTC", D("0.0104"), D("0.0078"), D("0")), D(price),
        OrderMaker("maker", "address"), 1700000000123);
}

OrderPtr MakeFloating() {
    return std::make_shared<FloatingOrder>(
        OrderOperation::Buy, "id-2",
        OrderAsset("1:44:60:60:1:0:0:0:ETH:1:1", "ETH", D("1"), D("1"), D("0.01")),
        OrderAsset("1:44:60:60:1:0:1:1:DAI:1:1", "DAI", D("3000"), D("3000"), D("0")), D("3000"), D("-1.25"),
        OrderMaker("m", "a"), 1700000000456);
}

// The envelope is dumped to text and parsed again, so anything that survives only in the in-memory
// JSON tree would show up as a difference.
OrderPtr RoundTrip(const OrderPtr& order) {
    nlohmann::json envelope;
    OrderToJson(envelope, order);
    OrderPtr read;
    OrderFromJson(nlohmann::json::parse(envelope.dump()), read);
    return read;
}

// Returns the id of the nlohmann type error, or 0 when nothing was thrown; another kind of
// exception passes through and fails the test. Id 302 is the library's code for a value whose JSON
// type is not the one asked for.
int TypeErrorId(const std::function<void()>& action) {
    try {
        action();
    } catch (const nlohmann::json::type_error& e) {
        return e.id;
    }
    return 0;
}
}  // namespace

TEST(OrderJson, EnvelopesOfBothKindsAndOfNothing) {
    nlohmann::json limit;
    OrderToJson(limit, MakeLimit());
    EXPECT_EQ(limit.at("type"), "Limit");
    // The exact size makes the test fail when a field is added to the written order or dropped
    // from it.
    EXPECT_EQ(limit.at("data").size(), 8u);
    EXPECT_EQ(limit.at("data").at("assets_uid"), "1:44:128:128:2:1:0:0:XMR:0:0/1:84:0:0:1:1:0:0:BTC:0:0");
    EXPECT_EQ(limit.at("data").at("operation"), "Sell");
    EXPECT_EQ(limit.at("data").at("beta_asset").at("lot_size"), "0");

    nlohmann::json floating;
    OrderToJson(floating, MakeFloating());
    EXPECT_EQ(floating.at("type"), "Floating");
    EXPECT_EQ(floating.at("data").at("percent"), "-1.25");

    nlohmann::json empty;
    OrderToJson(empty, nullptr);
    EXPECT_EQ(empty, nlohmann::json({{"data", nullptr}}));
}

TEST(OrderJson, RoundTripsGiveEqualOrders) {
    for (const OrderPtr& order : {MakeLimit(), MakeFloating(), MakeLimit("0.00005")}) {
        const OrderPtr read = RoundTrip(order);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetType(), order->GetType());
        EXPECT_TRUE(OrdersEqual(read, order));
    }
    // GetType only reports a kind, so the cast checks that the object which was built really is a
    // FloatingOrder.
    EXPECT_NE(dynamic_cast<FloatingOrder*>(RoundTrip(MakeFloating()).get()), nullptr);
}

TEST(OrderJson, DecimalTextForms) {
    nlohmann::json j;
    // The same JSON object takes all three orders in turn, so ToJson has to replace the price that
    // the one before left there.
    MakeLimit("0.00005")->ToJson(j);
    EXPECT_EQ(j.at("price"), "5e-05");
    MakeLimit("0.0001")->ToJson(j);
    EXPECT_EQ(j.at("price"), "0.0001");
    MakeLimit("12.500")->ToJson(j);
    EXPECT_EQ(j.at("price"), "12.5");
}

TEST(OrderJson, MalformedEnvelopesYieldNoOrder) {
    const nlohmann::json cases[] = {
        {{"type", "Limit"}},
        {{"type", "Limit"}, {"data", nullptr}},
        {{"data", nlohmann::json::object()}},
        nlohmann::json::array(),
    };
    // Missing data, null data, a missing type and an envelope that is no object all end without an
    // exception and leave the pointer null.
    for (const auto& envelope : cases) {
        OrderPtr read;
        OrderFromJson(envelope, read);
        EXPECT_EQ(read, nullptr) << envelope.dump();
    }
}

TEST(OrderJson, UnknownTypesBuildFloatingOrders) {
    // Type names are matched by exact case, and a type that is not a string is no error either.
    // Each of these falls to a floating order whose absent fields keep their defaults, here a
    // percent of 0.
    for (const nlohmann::json& type : {nlohmann::json("None"), nlohmann::json("limit"), nlohmann::json(1)}) {
        OrderPtr read;
        OrderFromJson({{"type", type}, {"data", {{"id", "x"}}}}, read);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetType(), OrderType::Floating);
        EXPECT_EQ(static_cast<FloatingOrder&>(*read).GetPercent(), 0);
    }
}

TEST(OrderJson, ReadingRules) {
    LimitOrder order;
    // Operations are matched by exact case too, so "buy" reads as None without an error. A
    // fractional timestamp loses its fraction: 12.9 gives 12.
    order.FromJson({{"operation", "buy"}, {"creation_timestamp", 12.9}, {"assets_uid", "a/b"}});
    EXPECT_EQ(order.GetOperation(), OrderOperation::None);
    EXPECT_EQ(order.GetCreationTimestamp(), 12);
    EXPECT_EQ(order.GetAssetsUid(), "a/b");  // taken as written

    EXPECT_EQ(TypeErrorId([] { LimitOrder().FromJson({{"price", 1.5}}); }), 302);
    EXPECT_EQ(TypeErrorId([] { LimitOrder().FromJson({{"creation_timestamp", "1"}}); }), 302);
    EXPECT_EQ(TypeErrorId([] { LimitOrder().FromJson({{"id", 7}}); }), 302);
    EXPECT_THROW(LimitOrder().FromJson({{"price", "cheap"}}), std::runtime_error);
    // A timestamp no 64-bit integer can hold is refused rather than converted.
    EXPECT_THROW(LimitOrder().FromJson({{"creation_timestamp", 1e300}}), nlohmann::json::out_of_range);
    // The lowest 64-bit integer is about -9.22e18, so this value tests the range close to its edge
    // and on the negative side.
    EXPECT_THROW(LimitOrder().FromJson({{"creation_timestamp", -9.3e18}}), nlohmann::json::out_of_range);

    // An error inside the data leaves the output pointer as it was.
    const OrderPtr before = MakeLimit();
    // The target starts out non-null, so that an untouched pointer can be told from one reset to
    // null. Comparing addresses also rules out an equal copy.
    OrderPtr target = before;
    EXPECT_THROW(OrderFromJson({{"type", "Limit"}, {"data", {{"price", 3}}}}, target),
                 nlohmann::json::type_error);
    EXPECT_EQ(target.get(), before.get());
}

TEST(OrderJson, CloneWithOverridesReplacesNestedRecordsWhole) {
    const OrderPtr original = MakeLimit();
    // The maker override holds only an id, so the network address becomes empty instead of keeping
    // the original's "address".
    const OrderPtr stamped(original->Clone({{"id", "new-id"}, {"maker", {{"id", "me"}}}}));
    EXPECT_EQ(stamped->GetId(), "new-id");
    EXPECT_EQ(stamped->GetMaker().id, "me");
    EXPECT_EQ(stamped->GetMaker().network_address, "");
    EXPECT_EQ(original->GetId(), "id-1");

    // Only the coin code is given, so the uid becomes empty and the amounts and lot size become 0,
    // although the original held 2, 1.5 and 0.5.
    const OrderPtr partial(original->Clone({{"alpha_asset", {{"coin_code", "BTC"}}}}));
    EXPECT_EQ(partial->GetAlphaAsset(), OrderAsset("", "BTC", 0, 0, 0));
    EXPECT_THROW(original->Clone({{"price", 2}}), nlohmann::json::type_error);

    const OrderPtr floating = MakeFloating();
    const OrderPtr copy(floating->Clone());
    EXPECT_TRUE(OrdersEqual(copy, floating));
    EXPECT_NE(copy.get(), floating.get());
}

TEST(OrderJson, Equality) {
    // Prices are compared as numbers, so the trailing zero makes no difference.
    const OrderPtr a = MakeLimit("1.50");
    const OrderPtr b = MakeLimit("1.5");
    EXPECT_TRUE(OrdersEqual(a, b));
    const OrderPtr otherMaker(a->Clone({{"maker", {{"id", "other"}, {"network_address", "address"}}}}));
    EXPECT_TRUE(OrdersNotEqual(a, otherMaker));
    EXPECT_TRUE(OrdersEqual(nullptr, nullptr));
    EXPECT_FALSE(OrdersEqual(a, nullptr));

    // A floating order is never equal to a limit order, from either side's point of view only
    // the floating side knows the percent.
    const OrderPtr floating = MakeFloating();
    // Copying through the LimitOrder reference slices the object: the result is a plain limit
    // order with the same base fields and no percent. The two orders therefore differ in kind
    // alone, and that decides the two opposite answers below.
    const OrderPtr limit = std::make_shared<LimitOrder>(static_cast<const LimitOrder&>(*floating));
    EXPECT_FALSE(floating->IsEqual(*limit));
    EXPECT_TRUE(limit->IsEqual(*floating));

    const OrderPtr nanPrice = MakeLimit("nan");
    // NaN is not equal to itself, so an order with such a price is unequal even to itself.
    // OrdersEqual must not take a shortcut when both non-null pointers are the same.
    EXPECT_FALSE(OrdersEqual(nanPrice, nanPrice));
}
}  // namespace velkor::test::order_json_test
