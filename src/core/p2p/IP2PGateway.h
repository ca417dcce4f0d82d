#pragma once

// The relay transport: sends payloads to every node or to one, hands received ones to listeners,
// reports the connection status and reads recent history. Listeners are not owned: a registered
// listener must outlive its registration.

#include "core/p2p/IP2PMessageListener.h"
#include "core/p2p/IP2PNetworkStatusListener.h"
#include "core/p2p/P2PMessage.h"

#include <chrono>
#include <string>
#include <vector>

class IP2PGateway {
public:
    virtual ~IP2PGateway() = default;
    // Joins the relay; failures are logged, and a failed start of the relay's node is told to the
    // status listeners (NodeStartFinished).
    virtual void Start() = 0;
    // Leaves the relay; accepts a stopped gateway.
    virtual void Stop() = 0;
    // Sends the payload to every node, this one included; failures are logged only.
    virtual void Broadcast(const std::string& payload) = 0;
    // Sends the payload to the node with the relay address; failures are logged only.
    virtual void SendDirect(const std::string& payload, const std::string& address) = 0;
    virtual void RegisterReceiver(IP2PMessageListener* listener) = 0;
    // Removes every registration of the listener; nothing when there is none.
    virtual void UnregisterReceiver(IP2PMessageListener* listener) = 0;
    virtual void RegisterNetworkStatusListener(IP2PNetworkStatusListener* listener) = 0;
    // Removes every registration of the listener; once it returns, the listener is not called
    // again and no call of it is under way on another thread. From the listener's own call it
    // returns at once.
    virtual void UnregisterNetworkStatusListener(IP2PNetworkStatusListener* listener) = 0;
    // This node's relay address.
    virtual const std::string& GetAddress() = 0;
    // The messages the relay stored between the two times; empty when none or when the query
    // failed.
    virtual std::vector<P2PMessage> GetHistory(const std::chrono::system_clock::time_point& from,
                                               const std::chrono::system_clock::time_point& to) = 0;
};
