#pragma once

#include "core/p2p/P2PNetworkStatus.h"

#include <string>

// Told of every change of the relay's connection status.
class IP2PNetworkStatusListener {
public:
    virtual ~IP2PNetworkStatusListener() = default;
    // Called on the thread that saw the change; must not throw.
    virtual void NetworkStatusChanged(P2PNetworkStatus status) = 0;
    // Called after every start of the relay's node (the first and every rebuild) with why the
    // node could not start, or empty once it runs; must not throw. A listener that does not show
    // the relay's state to anyone ignores it.
    virtual void NodeStartFinished(const std::string& /*failure*/) {}
};
