/*
 * Calls the listeners from a copy of their list, so mutex_ is free during the calls and a listener
 * may register another. A second lock per kind is held for the whole round, and removal takes it
 * too, so it waits for a round under way. Where both are needed, the round's lock is taken first.
 */
#include "GatewayListeners.h"

#include <algorithm>

namespace velkor::test {

void GatewayListeners::ReportStatus(P2PNetworkStatus status) {
    std::lock_guard reporting(status_mutex_);
    std::vector<IP2PNetworkStatusListener*> listeners;
    {
        std::lock_guard lock(mutex_);
        listeners = status_listeners_;
    }
    for (IP2PNetworkStatusListener* listener : listeners) {
        listener->NetworkStatusChanged(status);
    }
}

void GatewayListeners::RegisterReceiver(IP2PMessageListener* listener) {
    std::lock_guard lock(mutex_);
    receivers_.push_back(listener);
}

void GatewayListeners::UnregisterReceiver(IP2PMessageListener* listener) {
    // Not recursive, unlike status_mutex_: a receiver must not remove itself, or cause another
    // Receive here, from within OnP2PMessage.
    std::lock_guard delivery(delivery_mutex_);
    std::lock_guard lock(mutex_);
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), listener), receivers_.end());
}

void GatewayListeners::RegisterNetworkStatusListener(IP2PNetworkStatusListener* listener) {
    std::lock_guard lock(mutex_);
    status_listeners_.push_back(listener);
}

void GatewayListeners::UnregisterNetworkStatusListener(IP2PNetworkStatusListener* listener) {
    // Waits for a report under way, as a relay's removal does; a listener may leave from its call.
    std::lock_guard reporting(status_mutex_);
    std::lock_guard lock(mutex_);
    std::erase(status_listeners_, listener);
}

void GatewayListeners::Receive(const P2PMessage& message) {
    std::lock_guard delivery(delivery_mutex_);
    std::vector<IP2PMessageListener*> receivers;
    {
        std::lock_guard lock(mutex_);
        receivers = receivers_;
    }
    for (IP2PMessageListener* receiver : receivers) {
        receiver->OnP2PMessage(message);
    }
}

}  // namespace velkor::test
