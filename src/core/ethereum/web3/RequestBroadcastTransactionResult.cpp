/*
 * Hands a signed transaction to the node and settles the hash the node returns.
 */
#include "core/ethereum/web3/RequestBroadcastTransactionResult.h"

namespace velkor::core::ethereum::web3 {

RequestBroadcastTransactionResult::RequestBroadcastTransactionResult(const std::string& signedHex)
    : Web3Request(QStringLiteral("eth_sendRawTransaction"), QJsonArray{QString::fromStdString(signedHex)}) {}

void RequestBroadcastTransactionResult::ParseResult(const nlohmann::json& reply) { SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::string> {
    if (!result.is_string()) {
        return std::nullopt;
    }
    // The hash shows that the node accepted the transaction, not that a block contains it, so
    // confirmation has to be checked separately.
    return result.get<std::string>();
});  }

}  // namespace velkor::core::ethereum::web3
