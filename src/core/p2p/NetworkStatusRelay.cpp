/*
 * Forwards status changes to one target until it is detached.
 */
#include "core/p2p/NetworkStatusRelay.h"

NetworkStatusRelay* NetworkStatusRelay::Create(IP2PNetworkStatusListener* target) {
    return new NetworkStatusRelay(target);
}

void NetworkStatusRelay::NetworkStatusChanged(P2PNetworkStatus status) {
    // Held across the target's call; releasing it earlier would let Detach return while that call
    // still runs.
    velkor::utils::LockGuard lock(mutex_);
    if (target_ != nullptr) {
        target_->NetworkStatusChanged(status);
    }
}

void NetworkStatusRelay::Detach() {
    velkor::utils::LockGuard lock(mutex_);
    target_ = nullptr;
}
