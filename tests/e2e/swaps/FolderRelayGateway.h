#pragma once

// Relay stand-in between processes: a payload sent to an address becomes a file in that
// address's inbox below a shared folder, and each gateway hands the files of its own inbox to its
// receivers, oldest first, on a thread of its own. A process killed at any moment loses at most
// the message it was writing or delivering, as over the real relay: the peers resend.

#include "support/GatewayListeners.h"

#include <QString>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace velkor::test {

class FolderRelayGateway : public GatewayListeners {
public:
    FolderRelayGateway(QString folder, std::string address);
    ~FolderRelayGateway() override;

    // Starts delivering this address's inbox and reports Connected.
    void Start() override;
    void Stop() override;
    void SendDirect(const std::string& payload, const std::string& address) override;
    const std::string& GetAddress() override { return address_; }

private:
    QString Inbox(const std::string& address) const;
    void Deliver();
    void DeliverWaiting();

    QString folder_;
    std::string address_;
    std::atomic<bool> running_{false};
    std::atomic<uint64_t> sent_{0};
    std::thread thread_;
};

}  // namespace velkor::test
