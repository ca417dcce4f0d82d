/*
 * Builds the subscription request for one script hash and keeps the status as compact JSON text,
 * so that a null status stays distinct from a string one.
 */
#include "core/bitcoin/electrum/SubscribeScriptHashMessage.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

SubscribeScriptHashMessage::SubscribeScriptHashMessage(const std::string& scriptHash)
    : ElectrumRequest(QStringLiteral("blockchain.scripthash.subscribe"), {JsonTextParam(scriptHash)}) {}

void SubscribeScriptHashMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::string> {
        // null: the script has no history yet.
        if (!result.is_string() && !result.is_null()) {
            return std::nullopt;
        }
        // The replace handler turns invalid UTF-8 into the replacement character; the default
        // handler would throw here.
        return result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    });
}

}  // namespace velkor::core::bitcoin::electrum
