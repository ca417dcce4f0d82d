/*
 * Builds the request that broadcasts a raw transaction and gives SettleFrom a converter that
 * accepts only a JSON string as result; for any other type the converter returns no value.
 */
#include "core/bitcoin/electrum/SendTransactionMessage.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

SendTransactionMessage::SendTransactionMessage(const std::string& rawTransactionHex)
    : ElectrumRequest(QStringLiteral("blockchain.transaction.broadcast"), {JsonTextParam(rawTransactionHex)}) {}

void SendTransactionMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::string> {
        if (!result.is_string()) {
            return std::nullopt;
        }
        return result.get<std::string>();
    });
}

}  // namespace velkor::core::bitcoin::electrum
