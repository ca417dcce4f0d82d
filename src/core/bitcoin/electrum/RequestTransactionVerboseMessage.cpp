/*
 * Asks for a transaction in its verbose form and fills a TransactionVerbose from the result
 * object.
 */
#include "core/bitcoin/electrum/RequestTransactionVerboseMessage.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

// The flag is the bare word true, a JSON boolean; passed through JsonTextParam like the id, it
// would be a text.
RequestTransactionVerboseMessage::RequestTransactionVerboseMessage(const std::string& txid)
    : ElectrumRequest(QStringLiteral("blockchain.transaction.get"), {JsonTextParam(txid), QStringLiteral("true")}) {}

void RequestTransactionVerboseMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<TransactionVerbose> {
        if (!result.is_object()) {
            return std::nullopt;
        }
        TransactionVerbose transaction;
        // Fills the local object in place, and it is returned only if the conversion does not
        // throw.
        from_json(result, transaction);
        return transaction;
    });
}

}  // namespace velkor::core::bitcoin::electrum
