/*
 * Asks for the balance of a script hash and turns the result object into a BtcBalance.
 */
#include "core/bitcoin/electrum/RequestBalanceMessage.h"

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin::electrum {

RequestBalanceMessage::RequestBalanceMessage(const std::string& scriptHash)
    : ElectrumRequest(QStringLiteral("blockchain.scripthash.get_balance"), {JsonTextParam(scriptHash)}) {}

void RequestBalanceMessage::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<BtcBalance> {
        if (!result.is_object()) {
            return std::nullopt;
        }
        // An empty object passes the check above, so it is caught here, before the conversion, to
        // settle with its own error.
        if (result.empty()) {
            throw Error{4, "Empty or null result"};
        }
        return result.get<BtcBalance>();
    });
}

}  // namespace velkor::core::bitcoin::electrum
