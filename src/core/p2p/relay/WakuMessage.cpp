/*
 * Converts a relay message to and from JSON, with the 64-bit timestamp as decimal text so that no
 * reader's number type can round it; FromJson throws at the first member it cannot accept.
 */
#include "core/p2p/relay/WakuMessage.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <stdexcept>

namespace {

uint64_t ParseTimestamp(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Parsing must use up the whole text: "12a" stops at the letter, "-5" does not start, and a
    // number above 18446744073709551615 is reported as out of range.
    if (text.empty() || ec != std::errc() || ptr != end) {
        throw std::runtime_error("timestamp is not a decimal number");
    }
    return value;
}

}  // namespace

nlohmann::json WakuMessage::ToJson() const {
    nlohmann::json json = {
        {"payload", payload}, {"contentTopic", contentTopic}, {"timestamp", std::to_string(timestamp)}};
    if (version) {
        json["version"] = *version;
    }
    if (meta) {
        json["meta"] = *meta;
    }
    if (ephemeral) {
        json["ephemeral"] = *ephemeral;
    }
    if (rateLimitProof) {
        json["rateLimitProof"] = *rateLimitProof;
    }
    return json;
}

WakuMessage WakuMessage::FromJson(const nlohmann::json& json) {
    WakuMessage message;
    message.payload = json.at("payload").get<std::string>();
    message.contentTopic = json.at("contentTopic").get<std::string>();
    message.timestamp = ParseTimestamp(json.at("timestamp").get<std::string>());
    if (const auto it = json.find("version"); it != json.end()) {
        // Anything but a number, null included, becomes -1 and fails the range test; a fraction
        // passes and is cut, so 1.5 is stored as 1.
        const double version = it->is_number() ? it->get<double>() : -1;
        if (!(version >= 0 && version <= 255)) {
            throw std::runtime_error("version is not a number from 0 to 255");
        }
        message.version = static_cast<uint8_t>(version);
    }
    // A member that is present must have the right type: null does not count as absent but throws.
    if (const auto it = json.find("meta"); it != json.end()) {
        message.meta = it->get<std::string>();
    }
    if (const auto it = json.find("ephemeral"); it != json.end()) {
        message.ephemeral = it->get<bool>();
    }
    if (const auto it = json.find("rateLimitProof"); it != json.end()) {
        message.rateLimitProof = it->get<std::string>();
    }
    return message;
}
