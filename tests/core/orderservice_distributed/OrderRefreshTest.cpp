/*
 * Plays orders into the receiving and the sending half of the order refresh and compares the text
 * lines that a recorder noted behind each. On the receiving side the calls go straight to the
 * receiver, which filters them by sender and by known ids before its listener hears of them. On
 * the sending side the transmitter passes calls on to the recorder and remembers the orders for
 * later. Expiry and re-sending are called by hand, so the period given to each constructor decides
 * what is due at that moment.
 */
#include "OrderBookFixtures.h"
#include "PipelineRecorders.h"

#include "core/orderservice_distributed/OrderPingReceiver.h"
#include "core/orderservice_distributed/OrderPingTransmitter.h"
#include "core/orders/FloatingOrder.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace velkor::test::order_refresh_test {

using namespace velkor::orderservice_distributed;
using namespace std::chrono_literals;
using velkor::core::orders::OrderOperation;
using velkor::test::ReceivedRecorder;
using velkor::test::SentRecorder;

namespace {
// A period so short that an entry is due for re-sending at once and expires after 1 s.
const Ticks kShortPeriod{2};
}  // namespace

TEST(OrderRefresh, TheReceiverPassesOnOnlyWhatIsNewAndKeepsWithdrawnOrdersWithdrawn) {
    const velkor::test::OrderBookTables tables;
    SingleNotifier<IOrderReceiveListener> source;
    OrderPingReceiver receiver(source, Ticks(1'200'000'000));
    EXPECT_EQ(source.GetListener(), &receiver);
    ReceivedRecorder listener;
    receiver.RegisterListener(&listener);
    // Registering the same listener twice must not double its reports: each expected line below
    // appears once.
    receiver.RegisterListener(&listener);
    const auto order = tables.Order(OrderOperation::Sell, "o1", "2", "0.5", "0.005", "a", "04a");
    const auto other = tables.Order(OrderOperation::Sell, "o2", "2", "0.5", "0.005", "a", "04a");

    receiver.OnOrdersAdded("04a", {order}, false);
    receiver.OnOrdersAdded("04a", {order}, false);          // a re-broadcast: nobody hears it
    receiver.OnOrdersAdded("04a", {order, other}, true);    // amendments always go on
    // The maker address of o1 is 04a, so a change sent by 04c is dropped although the id is known.
    receiver.OnOrdersAdded("04c", {order}, true);           // another node's amendment of it never does
    receiver.OnOrdersDeleted("04c", {"o1"});                // nor its delete
    // The id never-seen was never added, yet the delete goes on with both ids in one line.
    receiver.OnOrdersDeleted("04a", {"o1", "never-seen"});
    receiver.OnOrdersAdded("04a", {order}, false);          // a late re-broadcast does not revive it
    // Amendments pass even for known orders, but not for an id its owner has withdrawn, so the
    // list ends with the delete.
    receiver.OnOrdersAdded("04a", {order}, true);
    EXPECT_EQ(listener.Lines(), (std::vector<std::string>{"04a: add o1", "04a: amend o1,o2",
                                                          "04a: delete o1,never-seen"}));
}

TEST(OrderRefresh, SilentOrdersExpireOneReportEachAndDeletedOnesWithoutReport) {
    const velkor::test::OrderBookTables tables;
    SingleNotifier<IOrderReceiveListener> source;
    OrderPingReceiver receiver(source, kShortPeriod);
    ReceivedRecorder listener;
    receiver.RegisterListener(&listener);
    receiver.OnOrdersAdded("04a", {tables.Order(OrderOperation::Sell, "o1", "2", "0.5", "0.005", "a", "04a"),
                                   tables.Order(OrderOperation::Sell, "o2", "2", "0.5", "0.005", "a", "04a")},
                           false);
    receiver.OnOrdersAdded("04a", {tables.Order(OrderOperation::Sell, "o3", "2", "0.5", "0.005", "a", "04a")}, false);
    // The listener hears of this delete now, so the later expiry of o3 must stay silent.
    receiver.OnOrdersDeleted("04a", {"o3"});
    receiver.ExpireOrders();
    // One line for each call so far: o1 and o2 added together, o3 added, o3 deleted.
    EXPECT_EQ(listener.Lines().size(), 3u);  // nothing is older than 1 s yet
    std::this_thread::sleep_for(1100ms);
    receiver.ExpireOrders();
    const auto lines = listener.Lines();
    ASSERT_EQ(lines.size(), 5u);
    // The first three lines are the old ones. The two new ones are compared as a set, so either
    // order may expire first. Nothing stands before the colon because no node sent these deletes.
    EXPECT_EQ(std::set<std::string>(lines.begin() + 3, lines.end()),
              (std::set<std::string>{": delete o1", ": delete o2"}));
    // Once forgotten, a withdrawn id counts as new again.
    receiver.OnOrdersAdded("04a", {tables.Order(OrderOperation::Sell, "o3", "2", "0.5", "0.005", "a", "04a")}, false);
    EXPECT_EQ(listener.Lines().back(), "04a: add o3");
}

TEST(OrderRefresh, TheTransmitterResendsDueOrdersTogetherAndFloatingOnesAsAmendmentsOnStart) {
    const velkor::test::OrderBookTables tables;
    const auto limit = tables.Order(OrderOperation::Sell, "limit", "2", "0.5", "0.005", "a", "04a");
    const auto floating = std::make_shared<velkor::core::orders::FloatingOrder>(
        OrderOperation::Buy, "float", limit->GetAlphaAsset(), limit->GetBetaAsset(), float100_t("0.005"),
        float100_t("1"), velkor::core::orders::OrderMaker("a", "04a"), 1700000000000);

    SentRecorder next;
    OrderPingTransmitter due(next, kShortPeriod);
    due.SendOrders({limit}, false);
    due.SendOrders({floating}, false);
    // An empty list is still passed on and leaves the bare line "add".
    due.SendOrders({}, false);
    // Both orders are due and leave as one message, though they came in two calls.
    due.ResendOrders();
    EXPECT_TRUE(due.SendDeleteOrders({"nothing"}));
    EXPECT_TRUE(due.SendDeleteOrders({"limit"}));
    // The delete took limit off the orders to re-send, so float goes out alone.
    due.ResendOrders();
    EXPECT_EQ(next.Lines(), (std::vector<std::string>{"add limit", "add float", "add", "add limit,float",
                                                      "delete nothing", "delete limit", "add float"}));

    // With the wallet's period orders sent just now are not due; Start sends each on its own.
    SentRecorder quiet;
    OrderPingTransmitter transmitter(quiet, Ticks(1'200'000'000));
    transmitter.SendOrders({limit, floating}, false);
    transmitter.ResendOrders();
    transmitter.Start();
    transmitter.Stop();
    EXPECT_EQ(quiet.Lines(), (std::vector<std::string>{"add limit,float", "add limit", "amend float"}));
}
}  // namespace velkor::test::order_refresh_test
