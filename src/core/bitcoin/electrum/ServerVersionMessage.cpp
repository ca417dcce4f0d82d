/*
 * Offers the server a protocol range, extracts the version it chose and judges whether that
 * version can be used. ParseResult only takes the text out of the answer; the range check is left
 * to IsSupported, which compares versions as numbers through ParseVersion.
 */
#include "core/bitcoin/electrum/ServerVersionMessage.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace velkor::core::bitcoin::electrum {

ServerVersionMessage::ServerVersionMessage(const std::string& clientName)
    : ElectrumRequest(QStringLiteral("server.version"),
                      {JsonTextParam(clientName),
                       QStringLiteral("[%1,%2]").arg(JsonTextParam(kProtocolMin), JsonTextParam(kProtocolMax))}) {}

void ServerVersionMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::string> {
        if (!result.is_array() || result.size() != 2 || !result.at(0).is_string() || !result.at(1).is_string()) {
            throw Error{2, "malformed server.version answer"};
        }
        return result.at(1).get<std::string>();
    });
}

std::optional<std::array<int, 3>> ServerVersionMessage::ParseVersion(const std::string& text) {
    std::array<int, 3> parts{0, 0, 0};
    size_t count = 0;
    size_t pos = 0;
    // The <= lets a trailing dot yield one more, empty part: "1.4." reaches pos 4 with size 4 and
    // is refused, while "1.4" ends at pos 4 with size 3.
    while (pos <= text.size()) {
        const size_t dot = std::min(text.find('.', pos), text.size());
        const std::string part = text.substr(pos, dot - pos);
        // Four digits at most keep std::stoi within int, and the count test stops a fourth part
        // before it is written past the array.
        if (part.empty() || part.size() > 4 || count == parts.size() ||
            part.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        parts[count++] = std::stoi(part);
        pos = dot + 1;
    }
    if (count < 2) {
        return std::nullopt;
    }
    return parts;
}

bool ServerVersionMessage::IsSupported(const std::string& version) {
    const auto chosen = ParseVersion(version);
    // Arrays compare part by part, so "1.10" reads as 1.10.0 and lies above 1.6.0, where a text
    // comparison would put it below. "1.6.1" is above the maximum too.
    return chosen && *chosen >= *ParseVersion(kProtocolMin) && *chosen <= *ParseVersion(kProtocolMax);
}

}  // namespace velkor::core::bitcoin::electrum
