#pragma once

#include "app/utils/ThreadSafety.h"

#include "core/p2p/IP2PNetworkStatusListener.h"

#include <mutex>

// Stands between the relay, which offers no removal of a status listener, and a listener that
// goes before the relay does: once detached it tells nobody, and Detach waits for a call in
// progress. The relay keeps a pointer to it, so it is never destroyed (it is a few bytes).
class NetworkStatusRelay : public IP2PNetworkStatusListener {
public:
    // Made on the heap for ever, forwarding to `target`.
    static NetworkStatusRelay* Create(IP2PNetworkStatusListener* target);

    void NetworkStatusChanged(P2PNetworkStatus status) override;
    // No call reaches the target after this returns. Must not be called from the target's call.
    void Detach();

private:
    explicit NetworkStatusRelay(IP2PNetworkStatusListener* target) : target_(target) {}

    velkor::utils::Mutex mutex_;
    IP2PNetworkStatusListener* target_ GUARDED_BY(mutex_);
};
