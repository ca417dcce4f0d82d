#pragma once

// The relay transport that everything outside the Waku gateway talks to. It wraps the gateway and
// adds one delivery thread: every received message and every listener registration is handled
// there strictly in arrival order, so listeners never run on the relay's threads nor at the same
// time as each other. It attaches itself to the gateway as its only message listener while the
// relay is connected, and on every connection it first replays the relay's history of the last
// history period, ahead of any live message (listeners may therefore see a message twice), each
// marked as replayed.

#include "core/p2p/IP2PGateway.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

class thread_pool;

namespace velkor::core::wallet {

class P2PGatewayProxy : public IP2PGateway, public IP2PNetworkStatusListener, public IP2PMessageListener {
public:
    // The system clock's time in 100 ns ticks.
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

    // Wraps `gateway` (not owned; it must outlive the proxy) and registers with it for status
    // changes.
    P2PGatewayProxy(IP2PGateway& gateway, Ticks historyPeriod);
    // Stops the gateway, detaches from it, then ends the delivery thread; deliveries still queued
    // reach no listener.
    ~P2PGatewayProxy() override;

    void Start() override;
    void Stop() override;
    void Broadcast(const std::string& payload) override;
    void SendDirect(const std::string& payload, const std::string& address) override;
    // Queued behind the deliveries already queued; returns at once.
    void RegisterReceiver(IP2PMessageListener* listener) override;
    // Queued likewise; removes every registration of the listener. Returns once it is done, so a
    // listener may unregister itself as it goes: no delivery to it is then under way or to come.
    // From a listener's call (on the delivery thread) it takes effect at once.
    void UnregisterReceiver(IP2PMessageListener* listener) override;
    // Status listeners are held and told by the gateway.
    void RegisterNetworkStatusListener(IP2PNetworkStatusListener* listener) override;
    void UnregisterNetworkStatusListener(IP2PNetworkStatusListener* listener) override;
    const std::string& GetAddress() override;
    std::vector<P2PMessage> GetHistory(const std::chrono::system_clock::time_point& from,
                                       const std::chrono::system_clock::time_point& to) override;

    void NetworkStatusChanged(P2PNetworkStatus status) override;
    void OnP2PMessage(P2PMessage message) override;

    // Blocks until every delivery and registration queued so far has been handled. Must not be
    // called from a listener.
    void WaitForDeliveries();

    // Becomes ready once every delivery and registration queued so far has been handled, later
    // ones aside. A status listener registered after the proxy that asks for it on a connection
    // gets the moment the history replay of that connection has reached every listener: the proxy
    // hears of the connection first and queues the replay at once. Must not be waited for from a
    // listener.
    std::future<bool> DeliveredSoFar();

private:
    void Deliver(const P2PMessage& message);

    IP2PGateway& gateway_;
    std::unique_ptr<thread_pool> deliveryPool_;
    // Read and changed only on the delivery thread.
    std::vector<IP2PMessageListener*> receivers_;
    Ticks historyPeriod_;
    // Set when the proxy goes: deliveries still queued then reach nobody.
    std::atomic<bool> closed_{false};
    // The delivery thread's id, set by its first task.
    std::atomic<std::thread::id> deliveryThread_{};
};

}  // namespace velkor::core::wallet
