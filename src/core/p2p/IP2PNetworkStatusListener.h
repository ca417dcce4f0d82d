#pragma once

#include "core/p2p/P2PNetworkStatus.h"

// Told of every change of the relay's connection status.
class IP2PNetworkStatusListener {
public:
    virtual ~IP2PNetworkStatusListener() = default;
    // Called on the thread that saw the change; must not throw.
    virtual void NetworkStatusChanged(P2PNetworkStatus status) = 0;
};
