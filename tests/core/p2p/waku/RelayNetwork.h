#pragma once

// Pieces of the relay network tests: go-waku's own node program as bootstrap and store node, and a
// listener that records what a gateway delivers (a wallet's own node comes from WalletGateway.h).
// The tests run in a network namespace of their own, so fixed ports are free.

#include "core/p2p/IP2PGateway.h"
#include "core/p2p/IP2PMessageListener.h"
#include "core/p2p/IP2PNetworkStatusListener.h"

#include <QProcess>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// go-waku's node program with relay on the system's pubsub topic, store and discovery.
class WakuNodeProgram {
public:
    // `bootstrapEnr`, when given, is another node program this one joins, as the bootstrap nodes
    // of a network know each other.
    WakuNodeProgram(std::string host, int tcpPort, int udpPort, std::string storeFolder,
                    std::string bootstrapEnr = {});
    ~WakuNodeProgram();
    // Starts it and waits for its discovery record; empty when it did not come within the limit.
    std::string Start(std::chrono::seconds limit = std::chrono::seconds(30));
    void Kill();
    // For a failure message: how the last start's program ended (or that it runs) and the end of
    // what it wrote.
    std::string Report();

private:
    std::string host_;
    int tcpPort_;
    int udpPort_;
    std::string storeFolder_;
    std::string bootstrapEnr_;
    std::unique_ptr<QProcess> process_;
    QByteArray output_;
};

// Records deliveries and status changes and lets a test wait for them.
class Recorder : public IP2PMessageListener, public IP2PNetworkStatusListener {
public:
    void OnP2PMessage(P2PMessage message) override;
    void NetworkStatusChanged(P2PNetworkStatus status) override;
    void NodeStartFinished(const std::string& failure) override;

    // True once `done` holds for the recorded state, false after the limit.
    bool WaitFor(const std::function<bool(const Recorder&)>& done, std::chrono::milliseconds limit);
    // Messages recorded with this payload.
    size_t Count(const std::string& payload) const;
    // Messages recorded with this payload from this sender.
    size_t CountFrom(const std::string& payload, const std::string& sender) const;
    std::vector<P2PMessage> Messages() const;
    std::vector<P2PNetworkStatus> Statuses() const;
    P2PNetworkStatus LastStatus() const;
    // The outcome of every start of the node: why it failed, empty for one that ran.
    std::vector<std::string> Starts() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<P2PMessage> messages_;
    std::vector<P2PNetworkStatus> statuses_;
    std::vector<std::string> starts_;
};

// Broadcasts `probe` through `sender` about once a second until `carried` holds; false when
// `limit` passed first. A gateway reports itself connected as soon as it has peers, and the relay
// learns their subscriptions a moment later (longer on a loaded machine): a one-off message sent
// before that reaches nobody.
bool ProbeUntil(IP2PGateway& sender, const std::string& probe, const std::function<bool()>& carried,
                std::chrono::milliseconds limit = std::chrono::seconds(60));

// Holds a gateway's first report of a connection (up to two minutes) until released, then runs
// `then`: as a slow history fetch or a sending listener holds a wallet's relay when it connects,
// so that what the node takes in meanwhile waits behind it.
class ConnectionHold : public IP2PNetworkStatusListener {
public:
    explicit ConnectionHold(std::function<void()> then = {}) : then_(std::move(then)) {}
    void NetworkStatusChanged(P2PNetworkStatus status) override;
    // True once the first connection is held, false after the limit.
    bool WaitEntered(std::chrono::seconds limit);
    void Release();

private:
    std::function<void()> then_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool released_ = false;
};
