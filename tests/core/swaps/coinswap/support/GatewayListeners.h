#pragma once

// The listener side of a relay stand-in: the registered receivers and status listeners, and the
// delivery of a message or a status change to them (a receiver is never called after its removal
// returned). A stand-in carries direct messages only: no broadcast, no stored history.

#include "core/p2p/IP2PGateway.h"

#include <mutex>
#include <vector>

namespace velkor::test {

class GatewayListeners : public IP2PGateway {
public:
    void Broadcast(const std::string&) override {}
    std::vector<P2PMessage> GetHistory(const std::chrono::system_clock::time_point&,
                                       const std::chrono::system_clock::time_point&) override {
        return {};
    }
    void RegisterReceiver(IP2PMessageListener* listener) override;
    void UnregisterReceiver(IP2PMessageListener* listener) override;
    void RegisterNetworkStatusListener(IP2PNetworkStatusListener* listener) override;
    void UnregisterNetworkStatusListener(IP2PNetworkStatusListener* listener) override;
    // Reports the status to the status listeners, as a relay does after each (re)connection.
    void ReportStatus(P2PNetworkStatus status);
    // Hands the message to the receivers.
    void Receive(const P2PMessage& message);

private:
    std::mutex mutex_;
    // Held while receivers are called.
    std::mutex delivery_mutex_;
    // Held while status listeners are called.
    std::recursive_mutex status_mutex_;
    std::vector<IP2PMessageListener*> receivers_;
    std::vector<IP2PNetworkStatusListener*> status_listeners_;
};

}  // namespace velkor::test
