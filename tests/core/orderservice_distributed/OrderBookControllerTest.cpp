/*
 * Drives an order book in memory, with no network or real matching behind it, and checks what it
 * files, refuses, lists and reports. Each test feeds orders in as if a node had sent them, then
 * reads the effect in three places: the sorted peer lists, the listener's event log and the
 * matcher's recorded calls. The sender's address is passed apart from the maker address inside the
 * order, so a test can make the two disagree. Own orders and peers' orders are looked up
 * separately, through a flag.
 */
#include "OrderBookFixtures.h"

#include "core/coins/Coin.h"
#include "core/orderservice_distributed/OrderBookController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velkor::test::order_book_controller_test {

using namespace velkor::orderservice_distributed;
using velkor::core::orders::OrderOperation;
using velkor::core::orders::OrderPtr;
using velkor::core::orders::Orders;

namespace {

// Stands in for the matching engine and trades nothing. It keeps its own copy of the counter list,
// so a test sees the list as it was at the time of the call.
struct MatchRecorder : IMatcher {
    void Match(const OrderPtr& own, const Orders& counter) override { calls.push_back({own, counter}); }
    std::vector<std::pair<OrderPtr, Orders>> calls;
};

// Writes all three kinds of event into one list, so a test can check their order and also that a
// refused order caused none.
struct BookRecorder : IOrderBookStateListener {
    void OnOrderAdded(OrderPtr order) override { events.push_back("added " + order->GetId()); }
    void OnOrderAmended(OrderPtr order) override { events.push_back("amended " + order->GetId()); }
    void OnOrderDeleted(OrderPtr order) override { events.push_back("deleted " + order->GetId()); }
    std::vector<std::string> events;
};

std::vector<std::string> Ids(const Orders& orders) {
    std::vector<std::string> ids;
    for (const OrderPtr& order : orders) {
        ids.push_back(order->GetId());
    }
    return ids;
}

// The book is built from the tables, address and matcher, so it is declared after them: members
// are constructed in declaration order and destroyed in reverse.
class OrderBookControllerTest : public ::testing::Test {
protected:
    OrderBookControllerTest() : book(matcher, tables.pairs, ownAddress) {
        book.RegisterListener(&recorder);
        // A second entry for the same listener would double each event, and the exact event counts
        // and lists in the tests would fail.
        book.RegisterListener(&recorder);  // registered once only
    }

    // The address also forms the maker id, so "04a" gives "peer-04a". It sets only the maker named
    // in the order; the sender is whatever the test passes to the book.
    OrderPtr Peer(OrderOperation op, const std::string& id, const std::string& price, const std::string& address = "04a",
                  const std::string& amount = "2") {
        return tables.Order(op, id, amount, "0.5", price, "peer-" + address, address);
    }
    OrderPtr Own(OrderOperation op, const std::string& id, const std::string& price) {
        return tables.Order(op, id, "2", "0.5", price, "me", ownAddress);
    }

    velkor::test::OrderBookTables tables;
    std::string ownAddress = "04own";
    MatchRecorder matcher;
    BookRecorder recorder;
    OrderBookController book;
};

}  // namespace

TEST_F(OrderBookControllerTest, ListsBestPriceFirstAndLatestFirstAmongEqualPrices) {
    // The last argument tells new orders (false) from amendments (true).
    book.OnOrdersAdded("04a", {Peer(OrderOperation::Buy, "b1", "0.005"), Peer(OrderOperation::Buy, "b2", "0.0050000001"),
                               Peer(OrderOperation::Buy, "b3", "0.006"), Peer(OrderOperation::Sell, "s1", "0.007"),
                               Peer(OrderOperation::Sell, "s2", "0.0065")},
                       false);
    const std::string pair = tables.xmrBtc->name;
    // 0.005 and 0.0050000001 are equal at six decimals: the later one comes first.
    EXPECT_EQ(Ids(book.GetPeersBuyOrders(pair)), (std::vector<std::string>{"b3", "b2", "b1"}));
    EXPECT_EQ(Ids(book.GetPeersSellOrders(pair)), (std::vector<std::string>{"s2", "s1"}));
    EXPECT_EQ(recorder.events.size(), 5u);
    EXPECT_TRUE(matcher.calls.empty());  // peers' orders start no matching

    // An id already stored is refused, the rest of the list is still filed.
    EXPECT_FALSE(book.AddOrders({Peer(OrderOperation::Buy, "b1", "0.001"), Peer(OrderOperation::Buy, "b4", "0.001")}, false));
    // b4 is the lowest bid at 0.001, so it goes last. Had the refused b1 replaced the stored one,
    // it would have the same price.
    EXPECT_EQ(Ids(book.GetPeersBuyOrders(pair)).back(), "b4");
    EXPECT_EQ(recorder.events.back(), "added b4");
}

TEST_F(OrderBookControllerTest, OwnOrdersAreMatchedAgainstTheOtherSideOnly) {
    book.OnOrdersAdded("04a", {Peer(OrderOperation::Sell, "s1", "0.005"), Peer(OrderOperation::Buy, "b1", "0.004")}, false);
    const OrderPtr own = Own(OrderOperation::Buy, "own", "0.006");
    book.OnOrdersAdded(ownAddress, {own}, false);
    ASSERT_EQ(matcher.calls.size(), 1u);
    EXPECT_EQ(matcher.calls[0].first, own);
    // b1 is on the same side as the own buy, so only s1 is handed to the matcher.
    EXPECT_EQ(Ids(matcher.calls[0].second), (std::vector<std::string>{"s1"}));
    EXPECT_EQ(book.GetOrder("own", true), own);
    // The flag selects own (true) or peers' (false) orders, and an own order is not found among
    // the peers'.
    EXPECT_EQ(book.GetOrder("own", false), nullptr);

    // An amended own order is matched again; so is every own order after a reconnection.
    book.OnOrdersAdded(ownAddress, {Own(OrderOperation::Buy, "own", "0.0055")}, true);
    book.MatchAllOwnOrders();
    // One call for the first filing, one for the amendment and one from MatchAllOwnOrders, as
    // there is a single own order.
    EXPECT_EQ(matcher.calls.size(), 3u);
    EXPECT_EQ(recorder.events.back(), "amended own");
}

TEST_F(OrderBookControllerTest, PeersMayOnlyFileAmendAndWithdrawTheirOwnValidOrders) {
    const std::string pair = tables.xmrBtc->name;
    book.OnOrdersAdded("04a", {Peer(OrderOperation::Sell, "s1", "0.005")}, false);
    // A third node claims A's order: neither its amendment nor its delete has any effect.
    book.OnOrdersAdded("04c", {Peer(OrderOperation::Sell, "s1", "0.001", "04c")}, true);
    // The order names its true maker this time, but the sender is still 04c, so a correct maker
    // field alone is not enough.
    book.OnOrdersAdded("04c", {Peer(OrderOperation::Sell, "s1", "0.001", "04a")}, true);
    book.OnOrdersDeleted("04c", {"s1"});
    ASSERT_NE(book.GetOrder("s1", false), nullptr);
    EXPECT_EQ(book.GetOrder("s1", false)->GetPrice(), float100_t("0.005"));
    // An order naming another maker, and an invalid one, are not filed.
    book.OnOrdersAdded("04c", {Peer(OrderOperation::Sell, "s2", "0.005", "04a")}, false);
    // Sender and maker agree here and in the next call, so only the zero price and the negative
    // amount can be the reason for refusal.
    book.OnOrdersAdded("04c", {Peer(OrderOperation::Sell, "s3", "0", "04c")}, false);
    book.OnOrdersAdded("04c", {Peer(OrderOperation::Sell, "s4", "0.005", "04c", "-1")}, false);
    EXPECT_EQ(Ids(book.GetPeersSellOrders(pair)), (std::vector<std::string>{"s1"}));
    // Comparing the whole log shows that the refused calls told the listener nothing either.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"added s1"}));

    // The maker itself, and expiry (no sender), do withdraw.
    book.OnOrdersAdded("04a", {Peer(OrderOperation::Sell, "s1", "0.004")}, true);
    EXPECT_EQ(book.GetOrder("s1", false)->GetPrice(), float100_t("0.004"));
    book.OnOrdersAdded("04c", {Peer(OrderOperation::Sell, "c1", "0.005", "04c")}, false);
    book.OnOrdersDeleted("04a", {"s1"});
    // An empty sender passes the maker check: c1 belongs to 04c and is still removed.
    book.OnOrdersDeleted("", {"c1"});
    EXPECT_TRUE(book.GetPeersSellOrders(pair).empty());
    EXPECT_EQ(recorder.events.back(), "deleted c1");
    EXPECT_FALSE(book.DeleteOrder("s1", false));
}

TEST_F(OrderBookControllerTest, AnAmendmentThatChangesSideOrPairLeavesNothingBehind) {
    const std::string pair = tables.xmrBtc->name;
    book.OnOrdersAdded("04a", {Peer(OrderOperation::Sell, "x", "0.005")}, false);
    // The same id moves from the sell list to the buy list, so the old entry must be found by id
    // and not by the new order's side.
    book.OnOrdersAdded("04a", {Peer(OrderOperation::Buy, "x", "0.004")}, true);
    EXPECT_TRUE(book.GetPeersSellOrders(pair).empty());
    EXPECT_EQ(Ids(book.GetPeersBuyOrders(pair)), (std::vector<std::string>{"x"}));

    // Now to another pair (XMR/ETH): the XMR/BTC lists no longer hold it.
    const auto& mainnet = tables.coins->mainnet_coins;
    std::string eth;
    for (const auto& coin : mainnet) {
        if (coin->code == "ETH") {
            eth = coin->coin_uid;
        }
    }
    ASSERT_FALSE(eth.empty());
    // Built by hand because the fixture's helper makes XMR/BTC orders only. 2 XMR at 0.1 gives the
    // total of 0.2 ETH.
    const OrderPtr moved = std::make_shared<velkor::core::orders::LimitOrder>(
        OrderOperation::Buy, "x",
        velkor::core::orders::OrderAsset(tables.xmr, "XMR", float100_t(2), float100_t(2), float100_t("0.5")),
        velkor::core::orders::OrderAsset(eth, "ETH", float100_t("0.2"), float100_t("0.2"), float100_t(0)),
        float100_t("0.1"), velkor::core::orders::OrderMaker("peer-04a", "04a"), 1700000000000);
    // Here false means a peer's order, not "no amendment" as in OnOrdersAdded.
    ASSERT_TRUE(book.AmendOrders({moved}, false));
    EXPECT_TRUE(book.GetPeersBuyOrders(pair).empty());
    EXPECT_EQ(Ids(book.GetPeersBuyOrders(tables.pairs->Find(tables.xmr, eth)->name)), (std::vector<std::string>{"x"}));
    // Deleting by id alone must reach the list of the new pair.
    ASSERT_TRUE(book.DeleteOrder("x", false));
    EXPECT_TRUE(book.GetPeersBuyOrders(tables.pairs->Find(tables.xmr, eth)->name).empty());

    // An amendment of an unknown order is filed as new.
    book.OnOrdersAdded("04a", {Peer(OrderOperation::Sell, "new", "0.005")}, true);
    EXPECT_EQ(recorder.events.back(), "added new");
}
}  // namespace velkor::test::order_book_controller_test
