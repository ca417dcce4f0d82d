#include "updater/UpdateNotificationReceiver.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/p2p/IP2PGateway.h"
#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/Secp256k1SharedContext.h"
#include "protocol/private/dev_request.pb.h"

#include <chrono>
#include <stdexcept>

namespace velkor::updater {

UpdateNotificationReceiver::UpdateNotificationReceiver(IP2PGateway* gateway, std::string publicKey)
    : gateway_(gateway), publicKey_(std::move(publicKey)) {
    if (gateway_ != nullptr) {
        gateway_->RegisterReceiver(this);
    }
}

UpdateNotificationReceiver::~UpdateNotificationReceiver() {
    Detach();
}

void UpdateNotificationReceiver::Detach() {
    // A gateway's removal waits for a delivery to this receiver that is under way.
    if (gateway_ != nullptr) {
        gateway_->UnregisterReceiver(this);
        gateway_ = nullptr;
    }
}

void UpdateNotificationReceiver::OnP2PMessage(P2PMessage message) {
    // Every relay message reaches every listener. The publisher broadcasts its notices, so a
    // message to this node's own address (a swap's) is none; nor is a payload without a
    // signature: a swap message parses as a notice with no signature, and warning about each
    // would bury real warnings. Only a signed message that fails its signature is worth a warning.
    // Fields a notice lacks are left alone: a later publisher may add some to a notice it signs.
    if (message.direct) {
        return;
    }
    DevRequest request;
    if (!request.ParseFromString(message.payload) || request.signature().empty()) {
        VLOG_VERBOSE(log::Main) << "UpdateNotificationReceiver::OnP2pMessage: not an update notice";
        return;
    }
    const int32_t type = request.type();
    const std::string text = std::to_string(type) + std::to_string(request.timestamp());
    if (!VerifySignature(text, request.signature())) {
        VLOG_WARN(log::Main) << "UpdateNotificationReceiver::OnP2pMessage: invalid signature";
        return;
    }
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    const int64_t now = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Subtracting a far-past timestamp could overflow; anything before the window counts as old.
    const int64_t issued = request.timestamp() / 100;
    if (issued < now - kMaxAgeTicks) {
        VLOG_WARN(log::Main) << "UpdateNotificationReceiver::OnP2pMessage: received an old dev request";
        return;
    }
    if (type == CHECK_FOR_UPDATE && GetListener() != nullptr) {
        GetListener()->OnUpdateRequest();
    }
}

bool UpdateNotificationReceiver::VerifySignature(const std::string& text, const std::string& signature) const {
    try {
        const std::string keyDigits = publicKey_.size() > 2 ? publicKey_.substr(2) : std::string();
        if (keyDigits.size() != 128 || !utils::IsPlainHex(keyDigits)) {
            throw std::runtime_error("malformed public key");
        }
        // Only the fixed 64-byte r-then-s form is taken; a DER signature has another length.
        if (signature.size() != 128 || !utils::IsPlainHex(signature)) {
            return false;
        }
        const secp256k1_context* context = core::crypto::SharedSecp256k1Context();
        std::vector<uint8_t> point{0x04};
        const std::vector<uint8_t> coordinates = utils::FromHex(keyDigits);
        point.insert(point.end(), coordinates.begin(), coordinates.end());
        secp256k1_pubkey key;
        if (secp256k1_ec_pubkey_parse(context, &key, point.data(), point.size()) != 1) {
            throw std::runtime_error("public key is not a point of the curve");
        }
        const std::vector<uint8_t> bytes = utils::FromHex(signature);
        secp256k1_ecdsa_signature parsed;
        if (secp256k1_ecdsa_signature_parse_compact(context, &parsed, bytes.data()) != 1) {
            return false;
        }
        // Plain ECDSA accepts either of the two equivalent s values; the library only the low one.
        secp256k1_ecdsa_signature_normalize(context, &parsed, &parsed);
        const core::crypto::Digest digest = core::crypto::Sha256(text);
        return secp256k1_ecdsa_verify(context, &parsed, digest.data(), &key) == 1;
    } catch (const std::exception& e) {
        VLOG_ERROR(log::Main) << "UpdateNotificationReceiver::VerifySignature: exception " << e.what();
        return false;
    }
}

}  // namespace velkor::updater
