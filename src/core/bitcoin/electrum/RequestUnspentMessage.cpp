/*
 * Asks for the unspent outputs of a script hash and converts the result array to a list in the
 * server's order.
 */
#include "core/bitcoin/electrum/RequestUnspentMessage.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

RequestUnspentMessage::RequestUnspentMessage(const std::string& scriptHash)
    : ElectrumRequest(QStringLiteral("blockchain.scripthash.listunspent"), {JsonTextParam(scriptHash)}) {}

void RequestUnspentMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::vector<BtcUtxoElement>> {
        // An empty array passes and gives an empty list, which differs from the absent value
        // returned here.
        if (!result.is_array()) {
            return std::nullopt;
        }
        return result.get<std::vector<BtcUtxoElement>>();
    });
}

}  // namespace velkor::core::bitcoin::electrum
