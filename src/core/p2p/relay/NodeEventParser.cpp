/*
 * Turns one event text into a typed event, choosing by "type" how the "event" body is read.
 */
#include "core/p2p/relay/NodeEventParser.h"

#include <nlohmann/json.hpp>

std::optional<WakuNodeEvent> NodeEventParser::Parse(const std::string& text, std::string* unsupportedType) {
    const nlohmann::json event = nlohmann::json::parse(text);
    const std::string type = event.at("type").get<std::string>();
    // Looked up before the type is checked, so even an unsupported type throws when "event" is
    // missing.
    const nlohmann::json& body = event.at("event");
    if (type == "message") {
        return WakuNodeEvent(WakuMessage::FromJson(body.at("wakuMessage")));
    }
    if (type == "conStatus") {
        return WakuNodeEvent(ConnectionStatus{body.at("peerId").get<std::string>(), body.at("connected").get<bool>()});
    }
    // Callers not interested in the type may pass null.
    if (unsupportedType != nullptr) {
        *unsupportedType = type;
    }
    return std::nullopt;
}
