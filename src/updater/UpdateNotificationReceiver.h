#pragma once

#include "core/orderservice_distributed/SingleNotifier.h"
#include "core/p2p/IP2PMessageListener.h"
#include "updater/IP2pUpdateRequestListener.h"

#include <string>

class IP2PGateway;

namespace velkor::updater {

// Picks signed update notices out of the relay traffic and asks its listener for an update check
// for each fresh CHECK_FOR_UPDATE notice.
class UpdateNotificationReceiver : public orderservice_distributed::SingleNotifier<IP2pUpdateRequestListener>,
                                   public IP2PMessageListener {
public:
    // Registers with the gateway, and unregisters when it goes: the gateway may outlive it (an
    // updater made again over the same relay). `publicKey` is the uncompressed SEC1 point as 130
    // hex digits.
    UpdateNotificationReceiver(IP2PGateway* gateway, std::string publicKey);
    ~UpdateNotificationReceiver() override;
    UpdateNotificationReceiver(const UpdateNotificationReceiver&) = delete;
    UpdateNotificationReceiver& operator=(const UpdateNotificationReceiver&) = delete;

    // Unregisters from the gateway now; once it returns no notice reaches the listener.
    void Detach();

    void OnP2PMessage(P2PMessage message) override;

    // True when `signature` (r then s, 64 bytes as 128 hex digits) is a valid ECDSA signature over
    // SHA-256 of `text` under the public key; false for anything malformed.
    bool VerifySignature(const std::string& text, const std::string& signature) const;

    // Notices older than this many 100-ns ticks are dropped (120 s).
    static constexpr int64_t kMaxAgeTicks = 1200000000;

private:
    IP2PGateway* gateway_;
    std::string publicKey_;
};

}  // namespace velkor::updater
