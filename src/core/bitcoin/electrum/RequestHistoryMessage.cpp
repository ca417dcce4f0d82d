/*
 * Asks for the history of a script hash and converts the result array element by element, in the
 * order the server sent.
 */
#include "core/bitcoin/electrum/RequestHistoryMessage.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

RequestHistoryMessage::RequestHistoryMessage(const std::string& scriptHash)
    : ElectrumRequest(QStringLiteral("blockchain.scripthash.get_history"), {JsonTextParam(scriptHash)}) {}

void RequestHistoryMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::vector<BtcTransactionHistoryElement>> {
        // Tested first so that an object or a null gives no value instead of reaching the vector
        // conversion.
        if (!result.is_array()) {
            return std::nullopt;
        }
        return result.get<std::vector<BtcTransactionHistoryElement>>();
    });
}

}  // namespace velkor::core::bitcoin::electrum
