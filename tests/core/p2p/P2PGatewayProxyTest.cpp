#include "core/p2p/P2PGatewayProxy.h"
#include "core/p2p/ScriptedGateway.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using velkor::core::wallet::P2PGatewayProxy;
using velkor::test::Journal;
using velkor::test::ScriptedGateway;
using namespace std::chrono_literals;

namespace {

const P2PGatewayProxy::Ticks kPeriod{1'200'000'000};

}  // namespace

TEST(P2PGatewayProxy, PassesCallsThroughAndStopsTheGatewayWhenItGoes) {
    ScriptedGateway gateway;
    Journal statusOnly;
    {
        P2PGatewayProxy proxy(gateway, kPeriod);
        // It listens for status from its construction, but for messages only once connected.
        ASSERT_EQ(gateway.statusListeners.size(), 1u);
        EXPECT_EQ(gateway.statusListeners[0], static_cast<IP2PNetworkStatusListener*>(&proxy));
        EXPECT_EQ(gateway.Attached(), 0u);

        proxy.Start();
        proxy.Broadcast("b");
        proxy.SendDirect("d", "04cd");
        EXPECT_EQ(&proxy.GetAddress(), &gateway.address);
        EXPECT_EQ(gateway.calls, (std::vector<std::string>{"start", "broadcast b", "direct d 04cd"}));
        gateway.calls.clear();
    }
    EXPECT_EQ(gateway.calls, (std::vector<std::string>{"stop"}));
    EXPECT_EQ(gateway.Attached(), 0u);
}

TEST(P2PGatewayProxy, AListenerRegisteredTwiceGetsEveryMessageTwiceUntilOneUnregisterRemovesBoth) {
    ScriptedGateway gateway;
    P2PGatewayProxy proxy(gateway, kPeriod);
    Journal twice, stranger;
    proxy.RegisterReceiver(&twice);
    proxy.RegisterReceiver(&twice);
    gateway.Report(P2PNetworkStatus::Connected);
    gateway.Receive("one");
    proxy.UnregisterReceiver(&stranger);  // not registered: changes nothing
    gateway.Receive("two");
    proxy.UnregisterReceiver(&twice);
    gateway.Receive("three");
    proxy.WaitForDeliveries();
    EXPECT_EQ(twice.Seen(), (std::vector<std::string>{"one", "one", "two", "two"}));
    EXPECT_TRUE(stranger.Seen().empty());
}

TEST(P2PGatewayProxy, EveryConnectionReplaysTheLastPeriodBeforeAnyLiveMessage) {
    ScriptedGateway gateway;
    P2PGatewayProxy proxy(gateway, kPeriod);
    Journal slow;
    // A slow listener keeps the replay running while a live message arrives.
    slow.delay = 20ms;
    proxy.RegisterReceiver(&slow);
    gateway.history = {{"h1", "a"}, {"h2", "b"}, {"h3", "c"}};

    gateway.Report(P2PNetworkStatus::Connected);
    EXPECT_EQ(gateway.historyWindow, std::chrono::seconds(120));
    EXPECT_EQ(gateway.Attached(), 1u);
    gateway.Receive("live1");
    proxy.WaitForDeliveries();
    EXPECT_EQ(slow.Seen(), (std::vector<std::string>{"h1", "h2", "h3", "live1"}));
    EXPECT_EQ(slow.Replayed(), (std::vector<bool>{true, true, true, false}));

    // Disconnected and Initial detach the proxy without reading history.
    for (P2PNetworkStatus status : {P2PNetworkStatus::Disconnected, P2PNetworkStatus::Initial}) {
        gateway.calls.clear();
        gateway.Report(status);
        EXPECT_EQ(gateway.Attached(), 0u);
        EXPECT_TRUE(gateway.calls.empty());
    }
    gateway.Receive("lost");

    // The next connection replays again: listeners see the stored messages once more.
    gateway.history = {{"h3", "c"}, {"h4", "d"}};
    gateway.Report(P2PNetworkStatus::Connected);
    gateway.Receive("live2");
    proxy.WaitForDeliveries();
    EXPECT_EQ(slow.Seen(), (std::vector<std::string>{"h1", "h2", "h3", "live1", "h3", "h4", "live2"}));

    // An empty history still attaches the proxy.
    gateway.Report(P2PNetworkStatus::Disconnected);
    gateway.history.clear();
    gateway.Report(P2PNetworkStatus::Connected);
    EXPECT_EQ(gateway.Attached(), 1u);
}

TEST(P2PGatewayProxy, DestructionDeliversNothingQueuedAndWaitsForTheDeliveryThread) {
    ScriptedGateway gateway;
    Journal slow;
    slow.delay = 50ms;
    {
        P2PGatewayProxy proxy(gateway, kPeriod);
        proxy.RegisterReceiver(&slow);
        proxy.WaitForDeliveries();
        for (int i = 0; i < 10; ++i) {
            proxy.OnP2PMessage(P2PMessage{std::to_string(i), "peer"});
        }
    }
    // At most the delivery already running when the proxy went reached the listener.
    const size_t delivered = slow.Seen().size();
    EXPECT_LE(delivered, 1u);
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(slow.Seen().size(), delivered);
}

// A listener may unregister as it goes: once UnregisterReceiver returns, no delivery to it is
// under way or still to come, even with messages queued for it. From inside its own call the
// removal takes effect at once, without waiting for itself.
TEST(P2PGatewayProxy, NoDeliveryReachesAListenerOnceItsUnregisterHasReturned) {
    ScriptedGateway gateway;
    P2PGatewayProxy proxy(gateway, kPeriod);
    Journal slow;
    slow.delay = 20ms;
    proxy.RegisterReceiver(&slow);
    for (int i = 0; i < 5; ++i) {
        proxy.OnP2PMessage(P2PMessage{std::to_string(i), "peer"});
    }
    proxy.UnregisterReceiver(&slow);
    const size_t seen = slow.Seen().size();
    EXPECT_EQ(seen, 5u);
    proxy.OnP2PMessage(P2PMessage{"late", "peer"});
    proxy.WaitForDeliveries();
    EXPECT_EQ(slow.Seen().size(), seen);

    struct Leaving : IP2PMessageListener {
        P2PGatewayProxy* proxy = nullptr;
        std::atomic<int> calls{0};
        void OnP2PMessage(P2PMessage) override {
            ++calls;
            proxy->UnregisterReceiver(this);
        }
    } leaving;
    leaving.proxy = &proxy;
    Journal after;
    proxy.RegisterReceiver(&leaving);
    proxy.RegisterReceiver(&after);
    proxy.OnP2PMessage(P2PMessage{"one", "peer"});
    proxy.OnP2PMessage(P2PMessage{"two", "peer"});
    proxy.WaitForDeliveries();
    EXPECT_EQ(leaving.calls.load(), 1);
    EXPECT_EQ(after.Seen(), (std::vector<std::string>{"one", "two"}));
}
