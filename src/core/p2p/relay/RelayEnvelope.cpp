/*
 * Wraps a sender and a payload in a protobuf message carried as base64 text and reads it back,
 * with Decode undoing Encode's two steps in reverse order.
 */
#include "core/p2p/relay/RelayEnvelope.h"

#include "protocol/messagebase.pb.h"

#include <QByteArray>

#include <algorithm>

std::string RelayEnvelope::Encode() const {
    distributed_orderbook::MessageBase message;
    message.set_sender_id(senderId);
    message.set_payload(payload);
    return Base64Encode(message.SerializeAsString());
}

std::optional<RelayEnvelope> RelayEnvelope::Decode(const std::string& base64) {
    const std::string bytes = Base64Decode(base64);
    // Base64Decode answers a rejected text and an empty text alike with no bytes; only the
    // rejected one stops here, while the empty one goes on to the parser as zero bytes.
    if (bytes.empty() && !base64.empty()) {
        return std::nullopt;
    }
    distributed_orderbook::MessageBase message;
    if (!message.ParseFromString(bytes)) {
        return std::nullopt;
    }
    return RelayEnvelope{message.sender_id(), message.payload()};
}

std::string Base64Encode(const std::string& bytes) {
    const QByteArray text = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64();
    return text.toStdString();
}

std::string Base64Decode(const std::string& text) {
    const bool alphabet = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
               c == '/' || c == '=';
    });
    // The length test insists on full padding: "TWE=" has 4 characters and gives "Ma", while "TWE"
    // has 3 and gives nothing.
    if (text.empty() || text.size() % 4 != 0 || !alphabet) {
        return {};
    }
    const auto result = QByteArray::fromBase64Encoding(
        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())),
        QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        return {};
    }
    return result.decoded.toStdString();
}
