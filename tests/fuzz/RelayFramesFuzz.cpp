// Relay frames as they arrive from other nodes: the node library's event texts, the envelope in
// base64 (and as raw protobuf), base64 text itself, peer records and session files. Whatever is
// read writes back to something that reads as the same thing again.

#include "FuzzSupport.h"

#include "core/p2p/relay/NodeEventParser.h"
#include "core/p2p/relay/RelayEnvelope.h"
#include "core/p2p/relay/SessionKeys.h"
#include "core/p2p/relay/WakuPeer.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace velkor::fuzz::relay_frames_fuzz {

namespace {

// An exception or an empty result both count as a refusal and end the check. Only the message kind
// of event is written back; other kinds just have to parse.
void CheckEvent(const std::string& text) {
    std::optional<WakuNodeEvent> event;
    try {
        event = NodeEventParser::Parse(text, nullptr);
    } catch (const std::exception&) {
        return;
    }
    if (!event) {
        return;
    }
    if (const auto* message = std::get_if<WakuMessage>(&*event)) {
        const nlohmann::json json = message->ToJson();
        // Going through dumped text rather than the JSON value itself also tests the escaping and
        // number formatting.
        const WakuMessage back = WakuMessage::FromJson(nlohmann::json::parse(json.dump()));
        FUZZ_CHECK(back.ToJson() == json);
        FUZZ_CHECK(back.timestamp == message->timestamp && back.version == message->version);
    }
}

// The re-encoded text is compared with a second encoding, not with the input, because protobuf
// allows several byte forms of one message.
void CheckEnvelope(const std::string& base64) {
    const std::optional<RelayEnvelope> envelope = RelayEnvelope::Decode(base64);
    if (!envelope) {
        return;
    }
    const std::string again = envelope->Encode();
    const std::optional<RelayEnvelope> back = RelayEnvelope::Decode(again);
    FUZZ_CHECK(back && back->senderId == envelope->senderId && back->payload == envelope->payload);
    FUZZ_CHECK(back->Encode() == again);
}

void CheckBase64(const std::string& text, const std::string& bytes) {
    FUZZ_CHECK(Base64Decode(Base64Encode(bytes)) == bytes);
    const std::string decoded = Base64Decode(text);
    // An empty result is skipped, so refused text needs no size rule. Otherwise four characters
    // carry at most three bytes: 8 characters decode to 6 bytes or fewer, less when padded.
    if (!decoded.empty()) {
        FUZZ_CHECK(text.size() % 4 == 0 && decoded.size() <= text.size() / 4 * 3);
        FUZZ_CHECK(Base64Decode(Base64Encode(decoded)) == decoded);
    }
}

void CheckPeer(const uint8_t* data, size_t size) {
    const auto json = velkor::fuzz::ParseJson(data, size);
    if (!json) {
        return;
    }
    try {
        const WakuPeer peer = WakuPeer::FromJson(*json);
        FUZZ_CHECK(peer.peerID == json->at("peerID").get<std::string>());
    } catch (const std::exception&) {
    }
}

void CheckSessionFile(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    // Stricter than the envelope check: an accepted file must be reproduced byte for byte, so the
    // reader may not tolerate extra or altered bytes.
    if (const auto keys = SessionKeys::FromFileBytes(bytes)) {
        FUZZ_CHECK(keys->ToFileBytes() == bytes);
        FUZZ_CHECK(keys->address.size() == 130 && keys->privateKey.size() == 64);
    }
}

}  // namespace

VELKOR_FUZZ_TARGET(relay_frames) {
    velkor::fuzz::SilenceProtobufLogs();
    const std::string text = velkor::fuzz::ToText(data, size);
    CheckEvent(text);
    CheckEnvelope(text);
    // Wrapping the raw input in base64 lets it reach the protobuf decoding directly, without the
    // fuzzer having to produce valid base64 first.
    CheckEnvelope(Base64Encode(text));
    CheckBase64(text, text);
    CheckPeer(data, size);
    CheckSessionFile(data, size);
    return 0;
}
}  // namespace velkor::fuzz::relay_frames_fuzz
