/*
 * Checks the controller that stands between the wallet's own orders and the next sender, and that
 * keeps a copy of each order with a lock for negotiations. An order is sent first, then locked,
 * and then either unlocked or amended or deleted under its lock. Those last two send their message
 * and block until the same change comes back from the network, the time limit passes or the
 * controller is closed. The recorder's hooks and extra threads play the network here.
 */
#include "OrderBookFixtures.h"
#include "PipelineRecorders.h"

#include "core/orderservice_distributed/OrderTransmitController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <thread>

namespace velkor::test::own_orders_controller_test {

using namespace velkor::orderservice_distributed;
using namespace std::chrono_literals;
using velkor::core::orders::OrderOperation;
using velkor::core::orders::OrderPtr;

namespace {
class OwnOrdersTest : public ::testing::Test {
protected:
    // The address 04me matters: an echo counts as the wallet's own only when it is delivered under
    // it.
    OrderPtr Order(const std::string& id, const std::string& price = "0.005") {
        return tables.Order(OrderOperation::Sell, id, "2", "0.5", price, "me", "04me");
    }
    velkor::test::OrderBookTables tables;
    velkor::test::SentRecorder next;
};
}  // namespace

TEST_F(OwnOrdersTest, SendsEachOrderAloneAndLeavesLockedOrdersAlone) {
    OrderTransmitController own(next);
    // Two orders in one call leave as two messages, "add a" and "add b".
    own.SendOrders({Order("a"), Order("b")}, false);
    EXPECT_TRUE(own.Lock("a"));
    EXPECT_FALSE(own.Lock("a"));
    EXPECT_FALSE(own.Lock("unknown"));
    own.SendOrders({Order("a", "0.006")}, true);  // held by a negotiation: not sent
    EXPECT_EQ(own.GetOrder("a")->GetPrice(), float100_t("0.005"));
    // The result is false because a is locked, but b is still deleted and the message names b
    // alone.
    EXPECT_FALSE(own.SendDeleteOrders({"a", "b"}));
    EXPECT_EQ(own.GetOrder("b"), nullptr);
    EXPECT_NE(own.GetOrder("a"), nullptr);
    own.Unlock("a");
    own.SendOrders({Order("a", "0.006")}, true);
    EXPECT_TRUE(own.Lock("a"));  // the send let go of it again
    EXPECT_EQ(own.GetOrders().size(), 1u);
    EXPECT_EQ(next.Lines(), (std::vector<std::string>{"add a", "add b", "delete b", "amend a"}));
}

TEST_F(OwnOrdersTest, AmendAndDeleteOfALockedOrderWaitForTheirOwnEcho) {
    OrderTransmitController own(next, 10s);
    own.SendOrders({Order("a")}, false);
    // The echo comes back on another thread, as the relay's delivery thread brings it.
    std::vector<std::thread> deliveries;
    // Set after the first send, so "add a" gets no echo. The thread takes its own copy of the
    // orders, since the reference may not outlive the call.
    next.onSend = [&](const velkor::core::orders::Orders& orders, bool isAmend) {
        deliveries.emplace_back([&own, orders, isAmend] {
            std::this_thread::sleep_for(100ms);
            own.OnOrdersAdded("04other", orders, isAmend);  // another node's copy ends no wait
            own.OnOrdersAdded("04me", {orders.front(), orders.front()}, isAmend);  // two orders end no wait
            own.OnOrdersAdded("04me", orders, isAmend);
        });
    };
    next.onDelete = [&](const std::vector<std::string>& ids) {
        deliveries.emplace_back([&own, ids] { own.OnOrdersDeleted("04me", ids); });
    };
    ASSERT_TRUE(own.Lock("a"));
    const auto started = std::chrono::steady_clock::now();
    own.AmendAndUnlock("a", Order("a", "0.007"));
    // The valid echo comes 100 ms after the send at the earliest, so a shorter time would mean
    // that there was no wait. Staying under 5 s shows that the echo ended it and not the 10 s
    // limit.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 100ms);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(own.GetOrder("a")->GetPrice(), float100_t("0.007"));
    EXPECT_TRUE(own.Lock("a"));  // unlocked again
    own.DeleteAndUnlock("a");
    EXPECT_EQ(own.GetOrder("a"), nullptr);
    own.DeleteAndUnlock("a");  // nothing left: returns at once, sends nothing
    // These threads use the controller by reference and must end before it is destroyed.
    for (auto& thread : deliveries) {
        thread.join();
    }
    EXPECT_EQ(next.Lines(), (std::vector<std::string>{"add a", "amend a", "delete a"}));
}

TEST_F(OwnOrdersTest, AnEchoThatNeverComesEndsTheWaitAtItsLimit) {
    OrderTransmitController own(next, 200ms);
    own.SendOrders({Order("a")}, false);
    ASSERT_TRUE(own.Lock("a"));
    // No hook is set, so no echo comes: the call returns after 200 ms, with the order unlocked all
    // the same.
    own.AmendAndUnlock("a", Order("a", "0.007"));
    EXPECT_TRUE(own.Lock("a"));
    own.DeleteAndUnlock("a");
    EXPECT_EQ(own.GetOrder("a"), nullptr);
    // On an unlocked order neither sends anything.
    own.SendOrders({Order("b")}, false);
    // b was never locked, so the list ends with "add b".
    own.AmendAndUnlock("b", Order("b", "0.007"));
    own.DeleteAndUnlock("b");
    EXPECT_EQ(next.Lines(), (std::vector<std::string>{"add a", "amend a", "delete a", "add b"}));
}

TEST_F(OwnOrdersTest, ClosingEndsTheWaitsForEchoesAtOnce) {
    OrderTransmitController own(next, 10s);
    own.SendOrders({Order("a"), Order("b")}, false);
    ASSERT_TRUE(own.Lock("a"));
    ASSERT_TRUE(own.Lock("b"));
    const auto started = std::chrono::steady_clock::now();
    std::thread waiting([&] { own.AmendAndUnlock("a", Order("a", "0.007")); });
    // The third line is "amend a", so the other thread has sent its change before Close is called.
    ASSERT_TRUE(velkor::test::Eventually([&] { return next.Lines().size() == 3; }, 5s));
    own.Close();
    waiting.join();
    own.DeleteAndUnlock("b");  // after closing no wait starts
    // Either wait alone would last 10 s if closing did not end it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(own.GetOrder("b"), nullptr);
    EXPECT_EQ(next.Lines(), (std::vector<std::string>{"add a", "add b", "amend a", "delete b"}));
}
}  // namespace velkor::test::own_orders_controller_test
