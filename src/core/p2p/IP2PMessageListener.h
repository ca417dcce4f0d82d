#pragma once

#include "core/p2p/P2PMessage.h"

// Receives relay messages.
class IP2PMessageListener {
public:
    virtual ~IP2PMessageListener() = default;
    // Called once per received message; must not throw.
    virtual void OnP2PMessage(P2PMessage message) = 0;
};
