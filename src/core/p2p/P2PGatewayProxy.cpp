#include "core/p2p/P2PGatewayProxy.h"

#include "app/utils/ThreadPool.h"

#include <algorithm>

namespace velkor::core::wallet {

P2PGatewayProxy::P2PGatewayProxy(IP2PGateway& gateway, Ticks historyPeriod)
    : gateway_(gateway), deliveryPool_(std::make_unique<thread_pool>(1)), historyPeriod_(historyPeriod) {
    deliveryPool_->submit([this] { deliveryThread_ = std::this_thread::get_id(); });
    gateway_.RegisterNetworkStatusListener(this);
}

P2PGatewayProxy::~P2PGatewayProxy() {
    gateway_.Stop();
    gateway_.UnregisterReceiver(this);
    // From here on no listener is called: the tasks still queued run without effect, then the
    // thread is joined.
    closed_ = true;
    deliveryPool_.reset();
}

void P2PGatewayProxy::Start() {
    gateway_.Start();
}

void P2PGatewayProxy::Stop() {
    gateway_.Stop();
}

void P2PGatewayProxy::Broadcast(const std::string& payload) {
    gateway_.Broadcast(payload);
}

void P2PGatewayProxy::SendDirect(const std::string& payload, const std::string& address) {
    gateway_.SendDirect(payload, address);
}

void P2PGatewayProxy::RegisterReceiver(IP2PMessageListener* listener) {
    deliveryPool_->submit([this, listener] { receivers_.push_back(listener); });
}

void P2PGatewayProxy::UnregisterReceiver(IP2PMessageListener* listener) {
    const auto remove = [this, listener] {
        receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), listener), receivers_.end());
    };
    // A listener leaving from inside its own call: the list is the delivery thread's, and the
    // delivery under way skips what is no longer in it.
    if (std::this_thread::get_id() == deliveryThread_.load()) {
        remove();
        return;
    }
    // The one delivery thread runs its tasks in order: once the removal has run, no delivery to
    // the listener is under way.
    deliveryPool_->submit(remove).wait();
}

void P2PGatewayProxy::RegisterNetworkStatusListener(IP2PNetworkStatusListener* listener) {
    gateway_.RegisterNetworkStatusListener(listener);
}

void P2PGatewayProxy::UnregisterNetworkStatusListener(IP2PNetworkStatusListener* listener) {
    gateway_.UnregisterNetworkStatusListener(listener);
}

const std::string& P2PGatewayProxy::GetAddress() {
    return gateway_.GetAddress();
}

std::vector<P2PMessage> P2PGatewayProxy::GetHistory(const std::chrono::system_clock::time_point& from,
                                                    const std::chrono::system_clock::time_point& to) {
    return gateway_.GetHistory(from, to);
}

void P2PGatewayProxy::NetworkStatusChanged(P2PNetworkStatus status) {
    if (status != P2PNetworkStatus::Connected) {
        gateway_.UnregisterReceiver(this);
        return;
    }
    const auto now = std::chrono::system_clock::now();
    const auto from = now - std::chrono::duration_cast<std::chrono::system_clock::duration>(historyPeriod_);
    std::vector<P2PMessage> history = gateway_.GetHistory(from, now);
    for (P2PMessage& message : history) {
        message.replayed = true;
    }
    deliveryPool_->submit([this, history = std::move(history)] {
        for (const P2PMessage& message : history) {
            Deliver(message);
        }
    });
    // Attached only after the replay is queued, so every live message comes after it.
    gateway_.RegisterReceiver(this);
}

void P2PGatewayProxy::OnP2PMessage(P2PMessage message) {
    deliveryPool_->submit([this, message = std::move(message)] { Deliver(message); });
}

void P2PGatewayProxy::Deliver(const P2PMessage& message) {
    // A listener may unregister itself, or another, from its call.
    const std::vector<IP2PMessageListener*> listeners = receivers_;
    for (size_t i = 0; i < listeners.size(); ++i) {
        if (closed_) {
            return;
        }
        // A listener registered twice gets the message twice, as long as it stays registered.
        if (std::find(receivers_.begin(), receivers_.end(), listeners[i]) != receivers_.end()) {
            listeners[i]->OnP2PMessage(message);
        }
    }
}

void P2PGatewayProxy::WaitForDeliveries() {
    deliveryPool_->wait_for_tasks();
}

std::future<bool> P2PGatewayProxy::DeliveredSoFar() {
    // One delivery thread takes its tasks in order: this one runs after everything before it.
    return deliveryPool_->submit([] {});
}

}  // namespace velkor::core::wallet
