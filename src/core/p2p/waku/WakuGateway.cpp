#include "core/p2p/waku/WakuGateway.h"

#include "app/utils/ThreadSafety.h"
#include "core/p2p/waku/IWakuConfigProvider.h"
#include "core/p2p/relay/RelayEnvelope.h"
#include "core/p2p/waku/WakuLog.h"
#include "core/p2p/waku/WakuNode.h"
#include "core/p2p/waku/Watchdog.h"

#include "app/utils/ThreadPool.h"
#include "core/p2p/relay/SessionKeys.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

#include <algorithm>
#include <functional>
#include <future>
#include <thread>

// The queue between the library's callback threads and the gateway's event thread.
struct WakuGateway::EventSink {
    // Queues the task for the event thread; nothing once the gateway is going.
    void Post(std::function<void()> task);
    bool OnEventThread() const;
    // Returns once every task queued so far has run.
    void WaitForEvents();

    velkor::utils::Mutex mutex;
    std::unique_ptr<thread_pool> pool GUARDED_BY(mutex) = std::make_unique<thread_pool>(1);
    std::atomic<bool> closed{false};
};

namespace {

uint64_t NowNanoseconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // The relay's timestamps have a resolution of 100 ns.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100 * 100);
}

int64_t ToNanoseconds(const std::chrono::system_clock::time_point& time) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// Runs the task on a thread of its own and waits for it at most `limit`; false when it had not
// finished by then, and the thread then finishes (or hangs) on its own. What the task holds is
// released before it counts as finished.
bool RunWithin(std::chrono::milliseconds limit, std::function<void()> task) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([task = std::move(task), done]() mutable {
        task();
        task = nullptr;
        done->set_value();
    }).detach();
    return finished.wait_for(limit) == std::future_status::ready;
}

// The gateway's configuration with a fresh node key, unless it names one: every node the gateway
// builds from it has the same network identity, so a rebuild is the same peer to the others.
std::string WithNodeKey(const std::string& configText) {
    nlohmann::json config = nlohmann::json::parse(configText, nullptr, false);
    if (!config.is_object() || config.contains("nodeKey")) {
        return configText;
    }
    SessionKeys keys = SessionKeys::Generate();
    config["nodeKey"] = keys.privateKey;
    keys.Wipe();
    std::string text = config.dump();
    std::string& key = config["nodeKey"].get_ref<std::string&>();
    OPENSSL_cleanse(key.data(), key.size());
    return text;
}

// The event thread's sink while it runs a task, so that a listener's own Stop can tell.
thread_local const void* t_eventSink = nullptr;

}  // namespace

WakuGateway::WakuGateway(const IWakuConfigProvider& configProvider, const std::string& dataFolder,
                         const std::string& sharedKey)
    : dataFolder_(dataFolder), nodeConfig_(WithNodeKey(configProvider.GetNodeConfig())), sharedKey_(sharedKey),
      events_(std::make_shared<EventSink>()) {
    node_ = MakeNode();
    watchdog_ = std::make_unique<Watchdog>(kWatchdogTimeoutSeconds, [this] { RestartWakuNode(); });
    if (!RestoreSessionKeys()) {
        CreateSessionKeys();
    }
}

WakuGateway::~WakuGateway() {
    Stop();
    // Events that still come (from a node left behind) reach nobody from here on, and no event
    // task touches the watchdog after this.
    std::unique_ptr<thread_pool> pool;
    {
        velkor::utils::LockGuard lock(events_->mutex);
        events_->closed = true;
        pool = std::move(events_->pool);
    }
    pool.reset();
    // Ends the polling thread, waiting for a rebuild in progress (which no longer starts a node).
    watchdog_.reset();
    {
        velkor::utils::WriteLock lock(nodeLock_);
        if (CurrentNode()->IsStarted()) {
            StopCurrentNode();
        }
    }
    std::shared_ptr<WakuNode> node;
    {
        velkor::utils::LockGuard lock(nodeMutex_);
        node = std::move(node_);
    }
    // Releasing the library node may wait on the library too.
    if (!RunWithin(kNodeStopLimit, [node = std::move(node)]() mutable { node.reset(); })) {
        WAKU_LOG_ERROR("WakuGateway::~WakuGateway", "The relay node was not released within {} s; it is left behind",
                       kNodeStopLimit.count());
    }
    OPENSSL_cleanse(privateKey_.data(), privateKey_.size());
    OPENSSL_cleanse(nodeConfig_.data(), nodeConfig_.size());
}

void WakuGateway::EventSink::Post(std::function<void()> task) {
    velkor::utils::LockGuard lock(mutex);
    if (closed || !pool) {
        return;
    }
    pool->submit([this, task = std::move(task)] {
        if (closed) {
            return;
        }
        t_eventSink = this;
        // A listener's failure must not end the event thread's work for the events after it.
        try {
            task();
        } catch (const std::exception& e) {
            WAKU_LOG_ERROR("WakuGateway::OnNodeEvent", "Handling a node event failed: {}", e.what());
        }
        t_eventSink = nullptr;
    });
}

bool WakuGateway::EventSink::OnEventThread() const {
    return t_eventSink == this;
}

void WakuGateway::EventSink::WaitForEvents() {
    thread_pool* running = nullptr;
    {
        velkor::utils::LockGuard lock(mutex);
        running = pool.get();
    }
    // The pool goes only with the gateway, which is not destroyed while its own Stop runs.
    if (running != nullptr) {
        running->wait_for_tasks();
    }
}

std::shared_ptr<WakuNode> WakuGateway::MakeNode() {
    auto node = std::make_shared<WakuNode>(nodeConfig_);
    // The library's thread only queues the event. Each event carries its node, so an event of a
    // node being replaced never reads the node that replaces it; the task runs only while the
    // gateway and its event thread exist.
    std::weak_ptr<WakuNode> weak = node;
    // The arrival is noted here, before the event waits for the event thread, which a history
    // query on a connection can hold for seconds.
    node->AddEventHandler([this, sink = events_, weak](const WakuNodeEvent& event) {
        sink->Post([this, weak, event, arrived = std::chrono::steady_clock::now()] {
            OnNodeEvent(weak.lock(), event, arrived);
        });
    });
    return node;
}

std::shared_ptr<WakuNode> WakuGateway::CurrentNode() const {
    velkor::utils::LockGuard lock(nodeMutex_);
    return node_;
}

std::string WakuGateway::GetNodeId() const {
    return CurrentNode()->GetPeerId();
}

void WakuGateway::SetStatus(P2PNetworkStatus status) {
    status_ = status;
    NotifyStatusListeners([status](IP2PNetworkStatusListener* listener) { listener->NetworkStatusChanged(status); });
}

void WakuGateway::NotifyStatusListeners(const std::function<void(IP2PNetworkStatusListener*)>& call) {
    velkor::utils::UniqueLock lock(statusMutex_);
    const std::vector<IP2PNetworkStatusListener*> listeners = statusListeners_;
    for (IP2PNetworkStatusListener* listener : listeners) {
        if (std::find(statusListeners_.begin(), statusListeners_.end(), listener) == statusListeners_.end()) {
            continue;
        }
        const std::pair entry{listener, std::this_thread::get_id()};
        statusCalls_.push_back(entry);
        lock.unlock();
        call(listener);
        lock.lock();
        statusCalls_.erase(std::find(statusCalls_.begin(), statusCalls_.end(), entry));
        statusCallEnded_.notify_all();
    }
}

void WakuGateway::Start() {
    stopped_ = false;
    StartCurrentNode();
}

void WakuGateway::StartCurrentNode() {
    std::shared_ptr<WakuNode> node = CurrentNode();
    if (node->IsStarted()) {
        WAKU_LOG_WARN("WakuGateway::Start", "Waku node is already started");
        return;
    }
    // Queued ahead of every event of the node started below.
    events_->Post([this] { OnStarted(); });
    StartNode(*node);
}

void WakuGateway::OnStarted() {
    if (status_ != P2PNetworkStatus::Disconnected) {
        SetStatus(P2PNetworkStatus::Disconnected);
        WAKU_LOG_DEBUG("WakuGateway::OnStarted", "watchdog started");
        watchdog_->Start();
    }
}

void WakuGateway::StartNode(WakuNode& node) {
    const std::string failure = node.Start();
    // After the node's own events: a listener learns why it is not running once it has seen the
    // status of the start.
    events_->Post([this, failure] {
        NotifyStatusListeners([&failure](IP2PNetworkStatusListener* listener) { listener->NodeStartFinished(failure); });
    });
    if (!failure.empty()) {
        // Not a network fault: the watchdog builds and starts a node again while disconnected.
        WAKU_LOG_ERROR("WakuGateway::StartNode", "The relay node could not start: {}", failure);
        return;
    }
    node.RelaySubscribe({address_, kBroadcastContentTopic}, kPubsubTopic);
}

void WakuGateway::Stop() {
    // A stopped gateway stays stopped: the watchdog no longer rebuilds its node, and a rebuild in
    // progress finishes before the node it started is stopped here.
    stopped_ = true;
    watchdog_->Stop();
    {
        velkor::utils::WriteLock lock(nodeLock_);
        // A second stop, or one of a gateway never started, has nothing to leave.
        if (CurrentNode()->IsStarted()) {
            StopCurrentNode();
        }
    }
    // A listener that stops the gateway must not wait for itself.
    if (!events_->OnEventThread()) {
        events_->WaitForEvents();
    }
}

bool WakuGateway::StopNode(const std::shared_ptr<WakuNode>& node) {
    // The library call may hang (seen in unsubscribe): closing the program must not hang with it.
    const bool stopped = RunWithin(kNodeStopLimit, [node] {
        node->RelayUnsubscribe({}, kPubsubTopic);
        node->Stop();
    });
    if (!stopped) {
        WAKU_LOG_ERROR("WakuGateway::StopNode", "The relay node did not stop within {} s; it is left behind",
                       kNodeStopLimit.count());
    }
    return stopped;
}

void WakuGateway::StopCurrentNode() {
    if (StopNode(CurrentNode())) {
        return;
    }
    // Every call on the node left behind could wait on the hung one: nothing reaches it again.
    std::shared_ptr<WakuNode> fresh = MakeNode();
    velkor::utils::LockGuard lock(nodeMutex_);
    node_ = fresh;
}

void WakuGateway::Broadcast(const std::string& payload) {
    Send(payload, kBroadcastContentTopic, {});
}

void WakuGateway::SendDirect(const std::string& payload, const std::string& address) {
    Send(payload, address, address);
}

void WakuGateway::Send(const std::string& payload, const std::string& contentTopic, const std::string& address) {
    WakuMessage message;
    message.payload = RelayEnvelope{address_, payload}.Encode();
    message.contentTopic = contentTopic;
    message.timestamp = NowNanoseconds();

    velkor::utils::ReadLock lock(nodeLock_);
    const WakuMessage encoded = address.empty()
                                    ? WakuNode::EncodeMessageSymmetric(message, sharedKey_, privateKey_)
                                    : WakuNode::EncodeMessageAsymmetric(message, address, privateKey_);
    CurrentNode()->RelayPublish(encoded, kPubsubTopic);
}

void WakuGateway::RegisterReceiver(IP2PMessageListener* listener) {
    velkor::utils::WriteLock lock(receiversMutex_);
    receivers_.push_back(listener);
}

void WakuGateway::UnregisterReceiver(IP2PMessageListener* listener) {
    velkor::utils::WriteLock lock(receiversMutex_);
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), listener), receivers_.end());
}

void WakuGateway::RegisterNetworkStatusListener(IP2PNetworkStatusListener* listener) {
    velkor::utils::LockGuard lock(statusMutex_);
    statusListeners_.push_back(listener);
}

void WakuGateway::UnregisterNetworkStatusListener(IP2PNetworkStatusListener* listener) {
    velkor::utils::UniqueLock lock(statusMutex_);
    statusListeners_.erase(std::remove(statusListeners_.begin(), statusListeners_.end(), listener),
                           statusListeners_.end());
    // Only a call of this listener on another thread is waited for: from inside its own call (or
    // another listener's on this thread) the wait would never end.
    const std::thread::id self = std::this_thread::get_id();
    for (;;) {
        bool calledElsewhere = false;
        for (const auto& [called, thread] : statusCalls_) {
            calledElsewhere = calledElsewhere || (called == listener && thread != self);
        }
        if (!calledElsewhere) {
            return;
        }
        statusCallEnded_.wait(lock);
    }
}

const std::string& WakuGateway::GetAddress() {
    return address_;
}

void WakuGateway::OnNodeEvent(const std::shared_ptr<WakuNode>& node, const WakuNodeEvent& event,
                              std::chrono::steady_clock::time_point arrived) {
    if (const auto* message = std::get_if<WakuMessage>(&event)) {
        ProcessMessage(*message, arrived);
        return;
    }
    // The peers of a node that was replaced no longer count.
    if (node != nullptr && node == CurrentNode()) {
        OnConnectionEvent(node);
    }
}

void WakuGateway::OnConnectionEvent(const std::shared_ptr<WakuNode>& node) {
    const uint32_t peers = node->GetPeersCount();
    if (peers >= kConnectionThreshold) {
        if (status_ != P2PNetworkStatus::Disconnected) {
            return;
        }
        watchdog_->Stop();
        // The first connection of a rebuilt node is not reported: the next one is.
        if (restarted_.exchange(false)) {
            return;
        }
        SetStatus(P2PNetworkStatus::Connected);
        return;
    }
    if (status_ == P2PNetworkStatus::Connected) {
        SetStatus(P2PNetworkStatus::Disconnected);
        watchdog_->Start();
    }
    restarted_ = false;
}

std::optional<P2PMessage> WakuGateway::Unwrap(const WakuMessage& message, bool logForeignTopic) const {
    WakuDecoded decoded;
    if (message.contentTopic == kBroadcastContentTopic) {
        decoded = WakuNode::DecodeSymmetric(message, sharedKey_);
    } else if (message.contentTopic == address_) {
        decoded = WakuNode::DecodeAsymmetric(message, privateKey_);
    } else {
        if (logForeignTopic) {
            WAKU_LOG_WARN("WakuGateway::ProcessMessage", "Received a message for a non-subscribed topic\ntopic: {}\nmessage:",
                          message.contentTopic);
        }
        return std::nullopt;
    }
    // Only the key that signed a message tells who sent it: an unsigned message could claim any
    // sender.
    if (decoded.signer.empty()) {
        if (!decoded.data.empty()) {
            WAKU_LOG_WARN("WakuGateway::ProcessMessage", "Dropped a message without a valid signature");
        }
        return std::nullopt;
    }
    const std::optional<RelayEnvelope> envelope = RelayEnvelope::Decode(decoded.data);
    if (!envelope || envelope->payload.empty()) {
        WAKU_LOG_WARN("WakuGateway::ProcessMessage", "Dropped an empty or undecodable message from {}", decoded.signer);
        return std::nullopt;
    }
    if (envelope->senderId != decoded.signer) {
        WAKU_LOG_WARN("WakuGateway::ProcessMessage", "A message signed by {} claims the sender {}", decoded.signer,
                      envelope->senderId);
    }
    return P2PMessage{envelope->payload, decoded.signer, message.contentTopic == address_};
}

void WakuGateway::ProcessMessage(const WakuMessage& message, std::chrono::steady_clock::time_point arrived) {
    std::optional<P2PMessage> received = Unwrap(message, true);
    if (!received) {
        return;
    }
    received->receivedAt = arrived;
    velkor::utils::ReadLock lock(receiversMutex_);
    for (IP2PMessageListener* receiver : receivers_) {
        receiver->OnP2PMessage(*received);
    }
}

std::vector<P2PMessage> WakuGateway::GetHistory(const std::chrono::system_clock::time_point& from,
                                                const std::chrono::system_clock::time_point& to) {
    WakuStoreQuery query;
    query.pubsubTopic = kPubsubTopic;
    query.startTime = ToNanoseconds(from);
    query.endTime = ToNanoseconds(to);
    std::shared_ptr<WakuNode> node = CurrentNode();
    // A store holds what passed through it while it ran: a bootstrap node may lack what a peer
    // published the moment it connected, and another wallet's node lacks what passed before it
    // came. Every connected store is asked and the answers merged, each message once, in the
    // order it was sent (a withdrawal must come after the order it withdraws).
    std::vector<WakuMessage> messages;
    for (const std::string& storePeer : GetStorePeerIds(*node)) {
        for (WakuMessage& message : node->StoreQuery(query, storePeer)) {
            const bool known = std::any_of(messages.begin(), messages.end(), [&](const WakuMessage& other) {
                return other.timestamp == message.timestamp && other.payload == message.payload &&
                       other.contentTopic == message.contentTopic;
            });
            if (!known) {
                messages.push_back(std::move(message));
            }
        }
    }
    std::stable_sort(messages.begin(), messages.end(),
                     [](const WakuMessage& a, const WakuMessage& b) { return a.timestamp < b.timestamp; });
    std::vector<P2PMessage> history;
    for (const WakuMessage& message : messages) {
        if (std::optional<P2PMessage> received = Unwrap(message, false)) {
            history.push_back(std::move(*received));
        }
    }
    return history;
}

std::vector<std::string> WakuGateway::GetStorePeerIds(WakuNode& node) {
    // A peer's protocols are known only once it has identified itself, a moment after the
    // connection that made the status Connected: asked at once, no connected peer offers the
    // store yet and the library picks any known one, perhaps a peer that has left, so the replay
    // of what this node missed fails. A store peer that identifies within the limit is waited for.
    // The query speaks the legacy store protocol, the one store nodes serve: an identified store
    // node does not list the newer store-query protocol, which only the discovery record of a peer
    // not yet identified claims, so asking for both left the choice to the library once every
    // peer had identified.
    // The configured bootstrap nodes keep the network's history; another user's wallet node met
    // through discovery stores only what passed while it ran, so a restarted wallet asking it
    // alone missed its own killed run's order and never withdrew it. While a connected bootstrap
    // node has not identified itself as a store (within the grace), the others wait for it.
    const auto asked = std::chrono::steady_clock::now();
    const auto deadline = asked + kStorePeerWait;
    const auto grace = asked + kBootstrapStoreGrace;
    auto has = [](const std::vector<std::string>& list, const char* item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    for (;;) {
        std::vector<std::string> bootstrapStores;
        std::vector<std::string> otherStores;
        bool bootstrapConnected = false;
        for (const WakuPeer& peer : node.GetPeers()) {
            if (!peer.connected) {
                continue;
            }
            bootstrapConnected = bootstrapConnected || peer.bootstrap;
            if (has(peer.pubsubTopics, kPubsubTopic) && has(peer.protocols, kStoreProtocolLegacy)) {
                (peer.bootstrap ? bootstrapStores : otherStores).push_back(peer.peerID);
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (!bootstrapStores.empty() ||
            (!otherStores.empty() && (!bootstrapConnected || now >= grace || stopped_))) {
            bootstrapStores.insert(bootstrapStores.end(), otherStores.begin(), otherStores.end());
            return bootstrapStores;
        }
        if (stopped_ || now >= deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    WAKU_LOG_WARN("WakuGateway::GetStorePeerIds", "No peers with store supported found");
    // The library then picks a store itself.
    return {std::string()};
}

void WakuGateway::RestartWakuNode() {
    WAKU_LOG_INFO("WakuGateway::RestartWakuNode", "restarting the relay node");
    std::shared_ptr<WakuNode> old;
    {
        velkor::utils::WriteLock lock(nodeLock_);
        if (stopped_) {
            return;
        }
        old = CurrentNode();
        // Whether or not it stopped in time, the fresh node takes its place; its events are
        // no longer counted.
        StopNode(old);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::shared_ptr<WakuNode> fresh = MakeNode();
        {
            velkor::utils::LockGuard nodeLock(nodeMutex_);
            node_ = fresh;
        }
        // Set before the start, so that the new node's first connection cannot come before it.
        restarted_ = true;
        StartCurrentNode();
    }
    // A history query that still holds the old node keeps it until it is done; releasing it may
    // wait on the library.
    RunWithin(kNodeStopLimit, [old = std::move(old)]() mutable { old.reset(); });
}
