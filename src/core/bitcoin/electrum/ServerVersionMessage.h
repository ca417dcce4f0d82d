#pragma once

#include "core/bitcoin/electrum/ElectrumRequest.h"

#include <array>
#include <optional>
#include <string>

namespace velkor::core::bitcoin::electrum {

// "server.version": the first request on every connection. It names the client and the range of
// protocol versions this client speaks; the server answers with its software and the version it
// chose, which settles the message. Servers close a connection whose first request is anything
// else, and a version outside the range means methods this client relies on may be missing.
class ServerVersionMessage : public ElectrumRequest<std::string> {
public:
    // The oldest and newest protocol versions whose methods the wallet uses as it uses them.
    static constexpr const char* kProtocolMin = "1.4";
    static constexpr const char* kProtocolMax = "1.6";

    explicit ServerVersionMessage(const std::string& clientName);

    // Settles with the protocol version text the server chose ("1.4", "1.4.2"); a result that is
    // not an array of two texts settles (2, "malformed server.version answer").
    void ParseResult(const nlohmann::json& reply) override;

    // The version text as three numbers ("1.4" reads 1.4.0); no value for anything else.
    static std::optional<std::array<int, 3>> ParseVersion(const std::string& text);
    // Whether a version the server chose lies within kProtocolMin..kProtocolMax.
    static bool IsSupported(const std::string& version);
};

}  // namespace velkor::core::bitcoin::electrum
