#include "core/p2p/waku/WakuGateway.h"

#include "core/p2p/waku/IWakuConfigProvider.h"
#include "core/p2p/relay/RelayEnvelope.h"
#include "core/p2p/waku/WakuLog.h"
#include "core/p2p/waku/WakuNode.h"
#include "core/p2p/waku/Watchdog.h"

#include <algorithm>
#include <iostream>
#include <thread>

namespace {

uint64_t NowNanoseconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // The relay's timestamps have a resolution of 100 ns.
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100 * 100);
}

int64_t ToNanoseconds(const std::chrono::system_clock::time_point& time) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

}  // namespace

WakuGateway::WakuGateway(const IWakuConfigProvider& configProvider, const std::string& dataFolder,
                         const std::string& sharedKey)
    : dataFolder_(dataFolder), nodeConfig_(configProvider.GetNodeConfig()), sharedKey_(sharedKey) {
    node_ = MakeNode();
    watchdog_ = std::make_unique<Watchdog>(kWatchdogTimeoutSeconds, [this] { RestartWakuNode(); });
    if (!RestoreSessionKeys()) {
        CreateSessionKeys();
    }
}

WakuGateway::~WakuGateway() {
    Stop();
    // Ends the polling thread, waiting for a rebuild in progress (which no longer starts a node).
    watchdog_.reset();
    std::shared_ptr<WakuNode> node = CurrentNode();
    if (node->IsStarted()) {
        StopNode(*node);
    }
    node.reset();
    std::lock_guard lock(nodeMutex_);
    node_.reset();
    std::fill(privateKey_.begin(), privateKey_.end(), '\0');
}

std::shared_ptr<WakuNode> WakuGateway::MakeNode() {
    auto node = std::make_shared<WakuNode>(nodeConfig_);
    // Each node's events carry that node, so an event of a node being replaced never reads the
    // node that replaces it.
    WakuNode* raw = node.get();
    node->AddEventHandler([this, raw](const WakuNodeEvent& event) { OnNodeEvent(*raw, event); });
    return node;
}

std::shared_ptr<WakuNode> WakuGateway::CurrentNode() const {
    std::lock_guard lock(nodeMutex_);
    return node_;
}

void WakuGateway::SetStatus(P2PNetworkStatus status) {
    status_ = status;
    for (IP2PNetworkStatusListener* listener : statusListeners_) {
        listener->NetworkStatusChanged(status);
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
    {
        std::lock_guard lock(statusMutex_);
        if (status_ != P2PNetworkStatus::Disconnected) {
            SetStatus(P2PNetworkStatus::Disconnected);
            std::cout << "WakuGateway::Start(): wd.start" << std::endl;
            watchdog_->Start();
        }
    }
    StartNode(*node);
}

void WakuGateway::StartNode(WakuNode& node) {
    node.Start();
    node.RelaySubscribe({address_, kBroadcastContentTopic}, kPubsubTopic);
}

void WakuGateway::Stop() {
    // A stopped gateway stays stopped: the watchdog no longer rebuilds its node, and a rebuild in
    // progress finishes before the node it started is stopped here.
    stopped_ = true;
    watchdog_->Stop();
    std::unique_lock lock(nodeLock_);
    std::shared_ptr<WakuNode> node = CurrentNode();
    // A second stop, or one of a gateway never started, has nothing to leave.
    if (node->IsStarted()) {
        StopNode(*node);
    }
}

void WakuGateway::StopNode(WakuNode& node) {
    node.RelayUnsubscribe({}, kPubsubTopic);
    node.Stop();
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

    std::shared_lock lock(nodeLock_);
    const WakuMessage encoded = address.empty()
                                    ? WakuNode::EncodeMessageSymmetric(message, sharedKey_, privateKey_)
                                    : WakuNode::EncodeMessageAsymmetric(message, address, privateKey_);
    CurrentNode()->RelayPublish(encoded, kPubsubTopic);
}

void WakuGateway::RegisterReceiver(IP2PMessageListener* listener) {
    std::unique_lock lock(receiversMutex_);
    receivers_.push_back(listener);
}

void WakuGateway::UnregisterReceiver(IP2PMessageListener* listener) {
    std::unique_lock lock(receiversMutex_);
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), listener), receivers_.end());
}

void WakuGateway::RegisterNetworkStatusListener(IP2PNetworkStatusListener* listener) {
    statusListeners_.push_back(listener);
}

const std::string& WakuGateway::GetAddress() {
    return address_;
}

void WakuGateway::OnNodeEvent(WakuNode& node, const WakuNodeEvent& event) {
    if (const auto* message = std::get_if<WakuMessage>(&event)) {
        ProcessMessage(*message);
    } else {
        OnConnectionEvent(node);
    }
}

void WakuGateway::OnConnectionEvent(WakuNode& node) {
    const uint32_t peers = node.GetPeersCount();
    std::lock_guard lock(statusMutex_);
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

void WakuGateway::ProcessMessage(const WakuMessage& message) {
    std::optional<P2PMessage> received = Unwrap(message, true);
    if (!received) {
        return;
    }
    std::shared_lock lock(receiversMutex_);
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
    const std::string storePeer = GetStorePeerId(*node);
    std::vector<P2PMessage> history;
    for (const WakuMessage& message : node->StoreQuery(query, storePeer)) {
        if (std::optional<P2PMessage> received = Unwrap(message, false)) {
            history.push_back(std::move(*received));
        }
    }
    return history;
}

std::string WakuGateway::GetStorePeerId(WakuNode& node) {
    for (const WakuPeer& peer : node.GetPeers()) {
        auto has = [](const std::vector<std::string>& list, const char* item) {
            return std::find(list.begin(), list.end(), item) != list.end();
        };
        if (peer.connected && has(peer.pubsubTopics, kPubsubTopic) && has(peer.protocols, kStoreProtocolLegacy) &&
            has(peer.protocols, kStoreProtocolQuery)) {
            return peer.peerID;
        }
    }
    WAKU_LOG_WARN("WakuGateway::GetStorePeerId", "No peers with store supported found");
    return {};
}

void WakuGateway::RestartWakuNode() {
    std::cout << "WakuGateway::RestartWakuNode()" << std::endl;
    std::shared_ptr<WakuNode> old;
    {
        std::unique_lock lock(nodeLock_);
        if (stopped_) {
            return;
        }
        old = CurrentNode();
        // Returns once no event of the old node is being handled, so none reaches it afterwards.
        StopNode(*old);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        std::shared_ptr<WakuNode> fresh = MakeNode();
        {
            std::lock_guard nodeLock(nodeMutex_);
            node_ = fresh;
        }
        StartCurrentNode();
        restarted_ = true;
    }
    // A history query that still holds the old node keeps it until it is done.
    old.reset();
}
