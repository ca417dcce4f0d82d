/*
 * Exercises the behaviour an order service inherits from its client base class, through a small
 * fake that stores orders in memory. The fake's connect, start and stop calls just set a state,
 * and the inherited setters decide whether signals go out. Signal spies count those emissions, so
 * each spy has to exist before the call it observes. The last test shows a trade crossing a queued
 * connection, which needs the event loop to run.
 */
#include "core/orders/LimitOrder.h"
#include "core/orderservice/IOrderServiceClient.h"
#include "core/trades/Trade.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <QCoreApplication>
#include <QSignalSpy>

namespace velkor::test::iorder_service_client_test {

using namespace velkor::core;
using orderservice::IOrderServiceClient;
using ConnectionState = network::INetworkService::ConnectionState;

namespace {
// The smallest order service: keeps what it is given, sends nothing.
class FakeOrderService : public IOrderServiceClient {
public:
    bool IsConnected() const override { return GetConnectionState() == ConnectionState::Connected; }
    // The inner block releases orders_mutex before the signal, because directly connected slots
    // run inside the emit and may want the order list themselves. An empty list still signals and
    // reports success, but with an empty id, since front() needs at least one element.
    std::pair<std::string, bool> AddOrders(orders::Orders added) override {
        {
            std::lock_guard lock(orders_mutex);
            orders.insert(orders.end(), added.begin(), added.end());
        }
        Q_EMIT OrdersListChanged();
        return {added.empty() ? std::string() : added.front()->GetId(), true};
    }
    std::pair<std::string, bool> AmendOrders(orders::Orders) override { return {{}, false}; }
    std::pair<std::string, bool> DeleteOrders(const std::vector<std::string>&) override {
        return {{}, false};
    }
    void Connect() override { SetConnectionState(ConnectionState::Connected); }
    void Disconnect() override { SetConnectionState(ConnectionState::Disconnected); }
    void Reconnect() override {}
    std::string ServiceName() const override { return "orders"; }
    void Start() override { SetServiceState(ServiceState::Started); }
    void Stop() override { SetServiceState(ServiceState::Stopped); }
    void Restart() override {}
};

// The id is set by cloning a default order with JSON that names only "id".
orders::OrderPtr Order(const std::string& id) {
    auto order = std::make_shared<orders::LimitOrder>();
    return orders::OrderPtr(order->Clone({{"id", id}}));
}
}  // namespace

TEST(IOrderServiceClient, OrdersAreCopiedUnderTheMutex) {
    FakeOrderService service;
    EXPECT_TRUE(service.GetOrders().empty());
    EXPECT_EQ(service.GetServiceState(), velkor::common::IService::ServiceState::Stopped);
    EXPECT_FALSE(service.IsConnected());
    QSignalSpy changed(&service, &IOrderServiceClient::OrdersListChanged);
    service.AddOrders({Order("a")});
    // Taken between the two additions, the copy must stay at one order while the service grows to
    // two. The list is copied but the orders are shared, hence the equal pointers below.
    const orders::Orders copy = service.GetOrders();
    service.AddOrders({Order("b")});
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_EQ(service.GetOrders().size(), 2u);
    EXPECT_EQ(service.GetOrders()[0].get(), copy[0].get());
    EXPECT_EQ(changed.count(), 2);
}

TEST(IOrderServiceClient, StateChangesAreSignalledOnce) {
    FakeOrderService service;
    QSignalSpy stateChanged(&service, &network::INetworkService::ConnectionStateChanged);
    QSignalSpy connected(&service, &network::INetworkService::Connected);
    QSignalSpy disconnected(&service, &network::INetworkService::Disconnected);
    // A new service starts out disconnected, so this sets the state it already has and must stay
    // silent. It also explains why the later count of Disconnected is 1 and not 2.
    service.Disconnect();  // already disconnected
    EXPECT_EQ(stateChanged.count(), 0);
    service.Connect();
    // Repeating the current state emits nothing, so both counters stay at 1.
    service.Connect();
    EXPECT_EQ(stateChanged.count(), 1);
    EXPECT_EQ(connected.count(), 1);
    EXPECT_TRUE(service.IsConnected());
    service.Disconnect();
    EXPECT_EQ(disconnected.count(), 1);

    QSignalSpy started(&service, &network::INetworkService::Started);
    QSignalSpy serviceChanged(&service, &network::INetworkService::ServiceStateChanged);
    // The service state follows the same rule: two starts, one change, and each change raises both
    // the specific and the general signal.
    service.Start();
    service.Start();
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(serviceChanged.count(), 1);
    // The text is built from ServiceName(), here "orders", followed by " service: " and the given
    // words.
    EXPECT_EQ(service.MakeStatusText("connected"), "orders service: connected");
}

TEST(IOrderServiceClient, TradesTravelThroughQueuedSignals) {
    FakeOrderService service;
    trades::TradePtr received;
    QObject receiver;
    // A queued call is posted to the receiver's thread with a copy of its arguments, so Qt must
    // know TradePtr as a meta type. The receiver object gives the lambda a thread to run in.
    QObject::connect(
        &service, &IOrderServiceClient::NewTrade, &receiver,
        [&](trades::TradePtr trade) { received = trade; }, Qt::QueuedConnection);
    const trades::TradePtr trade = std::make_shared<trades::Trade>();
    Q_EMIT service.NewTrade(trade);
    // Still null, because the emit only posted the call; processEvents below delivers it.
    EXPECT_EQ(received, nullptr);
    QCoreApplication::processEvents();
    // The copied argument is the shared pointer, so the very same trade arrives.
    EXPECT_EQ(received.get(), trade.get());
}
}  // namespace velkor::test::iorder_service_client_test
