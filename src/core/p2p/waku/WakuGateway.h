#pragma once

// The relay transport over one Waku node. It joins the system's pubsub topic, subscribes to the
// broadcast content topic and to its own relay address, sends every payload in an envelope,
// encrypted (the shared key for broadcasts, the recipient's address for direct messages) and
// signed with the node's key, and hands every received payload, with the address of the key that
// signed it, to its receivers. The connection status follows the peer count (connected from two
// peers up); while disconnected a watchdog rebuilds the node every 30 s. The relay identity is a
// secp256k1 key pair kept in "session.bin" in the data folder; the node's network identity is a
// key of its own, made once per gateway and kept across rebuilds.
//
// Threads: the library's callbacks only queue the node's events. One event thread of the gateway
// handles them in order, and every status change and every listener call happens there, with no
// lock of the gateway held. No call into the library is made while holding a lock that a callback
// takes, so stopping or rebuilding a node never waits for a listener. Stopping a node has a time
// limit: a node whose library call hangs is left behind and replaced by a fresh, unstarted one.

#include "app/utils/ThreadSafety.h"
#include "core/p2p/IP2PGateway.h"
#include "core/p2p/relay/WakuNodeEvent.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class IWakuConfigProvider;
class WakuNode;
class Watchdog;

class WakuGateway : public IP2PGateway {
public:
    static constexpr const char* kPubsubTopic = "/waku/2/rs/0/0";
    static constexpr const char* kBroadcastContentTopic = "/OrvelleQuorvex/2/default/rfc26";
    // The key every node encrypts broadcasts with, unless the configuration names another.
    static constexpr const char* kDefaultSharedKey =
        "5f3c1a9be0d24c7f8a61b2e49d0c7a35e8f1b46c2d9a07e3b5c8f2a61d4e9b07";
    static constexpr const char* kStoreProtocolLegacy = "/vac/waku/store/2.0.0-beta4";
    static constexpr uint32_t kConnectionThreshold = 2;
    static constexpr uint64_t kWatchdogTimeoutSeconds = 30;
    // How long stopping or releasing a node may take before it is left behind.
    static constexpr std::chrono::seconds kNodeStopLimit{5};
    // How long a history query waits for a connected peer to identify itself as a store.
    static constexpr std::chrono::seconds kStorePeerWait{10};
    // How long a history query waits for a connected bootstrap node to identify itself as a store
    // before it asks the other connected store peers without it.
    static constexpr std::chrono::seconds kBootstrapStoreGrace{3};

    // Builds the node (not started) from the provider's configuration, loads or makes the relay
    // identity in `dataFolder` and registers for the node's events. `sharedKey` is 64 hex digits.
    WakuGateway(const IWakuConfigProvider& configProvider, const std::string& dataFolder,
                const std::string& sharedKey = kDefaultSharedKey);
    // Stops the node and the watchdog, then releases the node.
    ~WakuGateway() override;

    // Queues the start transition for the event thread, then starts the node.
    void Start() override;
    // Stops the node (within the stop limit); when called off the event thread it returns once the
    // events queued so far have been handled, so no listener runs afterwards until the next Start.
    void Stop() override;
    void Broadcast(const std::string& payload) override;
    void SendDirect(const std::string& payload, const std::string& address) override;
    void RegisterReceiver(IP2PMessageListener* listener) override;
    void UnregisterReceiver(IP2PMessageListener* listener) override;
    void RegisterNetworkStatusListener(IP2PNetworkStatusListener* listener) override;
    void UnregisterNetworkStatusListener(IP2PNetworkStatusListener* listener) override;
    const std::string& GetAddress() override;
    std::vector<P2PMessage> GetHistory(const std::chrono::system_clock::time_point& from,
                                       const std::chrono::system_clock::time_point& to) override;

    P2PNetworkStatus GetStatus() const { return status_.load(); }
    // The peer id of the running node; empty when it does not run.
    std::string GetNodeId() const;
    // Stops the node, builds a new one from the same configuration and node key, and starts it;
    // nothing once the gateway was stopped. The watchdog's action; it may run on any thread but the
    // event thread.
    void RestartWakuNode();

private:
    struct EventSink;

    void OnNodeEvent(const std::shared_ptr<WakuNode>& node, const WakuNodeEvent& event,
                     std::chrono::steady_clock::time_point arrived);
    void OnConnectionEvent(const std::shared_ptr<WakuNode>& node);
    // The status change of a start, on the event thread.
    void OnStarted();
    // Hands the message, taken in by the library at `arrived`, to the receivers.
    void ProcessMessage(const WakuMessage& message, std::chrono::steady_clock::time_point arrived);
    // The payload and verified sender of a received message; nothing for a message that cannot be
    // decrypted, carries no valid signature or holds no envelope payload.
    std::optional<P2PMessage> Unwrap(const WakuMessage& message, bool logForeignTopic) const;
    // The connected store peers on the topic, bootstrap nodes first, waited for up to
    // kStorePeerWait; one empty id (the library's choice) when none came.
    std::vector<std::string> GetStorePeerIds(WakuNode& node);
    // The start of the current node, with the status change of a first start.
    void StartCurrentNode();
    void StartNode(WakuNode& node);
    // Unsubscribes and stops the node within the stop limit; false when it did not finish, and
    // the node is then left to the call that hangs. Caller holds nodeLock_ exclusive.
    bool StopNode(const std::shared_ptr<WakuNode>& node);
    // Stops the current node and, when that did not finish in time, puts a fresh unstarted node in
    // its place, so no later call waits on the one left behind.
    void StopCurrentNode();
    void Send(const std::string& payload, const std::string& contentTopic, const std::string& address);
    std::shared_ptr<WakuNode> CurrentNode() const;
    std::shared_ptr<WakuNode> MakeNode();
    void SetStatus(P2PNetworkStatus status);
    // Calls `call` with each status listener registered when the pass starts that is still
    // registered when its turn comes; the list's lock is not held during a call.
    void NotifyStatusListeners(const std::function<void(IP2PNetworkStatusListener*)>& call);

    bool RestoreSessionKeys();
    void CreateSessionKeys();
    std::string SessionFilePath() const;

    std::vector<IP2PMessageListener*> receivers_ GUARDED_BY(receiversMutex_);
    velkor::utils::Mutex statusMutex_;
    std::condition_variable statusCallEnded_;
    std::vector<IP2PNetworkStatusListener*> statusListeners_ GUARDED_BY(statusMutex_);
    // The status listeners being called now, each with the thread that calls it.
    std::vector<std::pair<IP2PNetworkStatusListener*, std::thread::id>> statusCalls_ GUARDED_BY(statusMutex_);
    std::string address_;
    std::string privateKey_;
    std::string dataFolder_;
    // The configuration text with the node key in it (secret).
    std::string nodeConfig_;
    std::string sharedKey_;
    std::atomic<P2PNetworkStatus> status_{P2PNetworkStatus::Initial};
    // Replaced at every restart; readers take a reference under nodeMutex_ so that a node being
    // replaced stays alive until they are done with it.
    std::shared_ptr<WakuNode> node_ GUARDED_BY(nodeMutex_);
    mutable velkor::utils::Mutex nodeMutex_;
    std::unique_ptr<Watchdog> watchdog_;
    // Shared by every send, exclusive for a restart.
    velkor::utils::SharedMutex nodeLock_;
    std::atomic<bool> restarted_{false};
    // Set by Stop, cleared by Start: no rebuild starts a node the owner stopped.
    std::atomic<bool> stopped_{false};
    // Where the handlers of every node built here put their events; shared with those handlers,
    // so a node left behind after a hung stop may outlive the gateway.
    std::shared_ptr<EventSink> events_;
    // Guards the receivers: delivery holds it shared, so a receiver that unregisters is not called
    // once UnregisterReceiver has returned.
    velkor::utils::SharedMutex receiversMutex_;
};
