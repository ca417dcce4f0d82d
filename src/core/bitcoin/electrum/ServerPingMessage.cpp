/*
 * Builds the keep-alive request; its converter ignores what the result holds, and the callback
 * runs only after the message has settled.
 */
#include "core/bitcoin/electrum/ServerPingMessage.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

ServerPingMessage::ServerPingMessage(std::function<void()> onAnswer)
    : ElectrumRequest(QStringLiteral("server.ping"), {}), on_answer_(std::move(onAnswer)) {}

void ServerPingMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json&) -> std::optional<bool> { return true; });
    // Calling an empty std::function throws, so a ping made without a callback skips this step.
    if (on_answer_) {
        on_answer_();
    }
}

}  // namespace velkor::core::bitcoin::electrum
