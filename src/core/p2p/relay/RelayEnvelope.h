#pragma once

// The envelope around every relay payload (protobuf `distributed_orderbook::MessageBase`, in
// base64), and the strict base64 of the relay.

#include <optional>
#include <string>

struct RelayEnvelope {
    std::string senderId;
    std::string payload;

    // The serialised envelope in base64.
    std::string Encode() const;
    // Reads the base64 text of a serialised envelope; nothing when the text is not base64 or the
    // bytes are not an envelope.
    static std::optional<RelayEnvelope> Decode(const std::string& base64);
};

// Standard alphabet with "=" padding, no line breaks.
std::string Base64Encode(const std::string& bytes);
// Accepts only text whose length is a multiple of 4, made of the standard alphabet and correct
// padding; any other text (and the empty text) gives no bytes.
std::string Base64Decode(const std::string& text);
