#pragma once

// A relay message in the form the Waku node library exchanges it (JSON text).

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

struct WakuMessage {
    // Base64 of the payload (of the encrypted payload once encoded).
    std::string payload;
    std::string contentTopic;
    // Nanoseconds since 1970-01-01 00:00 UTC.
    uint64_t timestamp = 0;
    std::optional<uint8_t> version;
    std::optional<std::string> meta;
    std::optional<bool> ephemeral;
    std::optional<std::string> rateLimitProof;

    // The JSON form: payload, contentTopic and timestamp (a decimal string) always, the optional
    // members when set.
    nlohmann::json ToJson() const;
    // Reads the JSON form; throws std::runtime_error (or a JSON type error) when a required member
    // is missing or the timestamp is not a decimal string.
    static WakuMessage FromJson(const nlohmann::json& json);
};
