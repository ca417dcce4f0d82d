/*
 * Asks for a transaction's bytes as hex and settles with the text in lower case, checked for its
 * form but not decoded or hashed here.
 */
#include "core/bitcoin/electrum/RequestRawTransactionMessage.h"

#include "app/utils/TextUtils.h"
#include "core/Error.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

RequestRawTransactionMessage::RequestRawTransactionMessage(const std::string& txid)
    : ElectrumRequest(QStringLiteral("blockchain.transaction.get"), {JsonTextParam(txid)}) {}

void RequestRawTransactionMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::string> {
        // A result of another type becomes an empty text, so one test refuses it together with an
        // empty string and an odd number of digits, which cannot be whole bytes.
        const std::string text = result.is_string() ? result.get<std::string>() : std::string();
        if (text.empty() || text.size() % 2 != 0 || !utils::IsPlainHex(text)) {
            throw Error{2, "malformed raw transaction"};
        }
        return utils::ToLower(text);
    });
}

}  // namespace velkor::core::bitcoin::electrum
