/*
 * Fetches a transaction by its hash and converts the result object to a record.
 */
#include "core/ethereum/web3/RequestTransactionByHash.h"

namespace velkor::core::ethereum::web3 {

RequestTransactionByHash::RequestTransactionByHash(const std::string& hash)
    : Web3Request(QStringLiteral("eth_getTransactionByHash"), QJsonArray{QString::fromStdString(hash)}) {}

void RequestTransactionByHash::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<EthGetTransactionByHash> {
        // Tested before the object check: null is not an object either, and would otherwise end in
        // the blank error instead of "Transaction not found".
        if (result.is_null()) {
            throw Error{4, "Transaction not found"};
        }
        if (!result.is_object()) {
            throw Error{0, ""};
        }
        return result.get<EthGetTransactionByHash>();
    });
}

}  // namespace velkor::core::ethereum::web3
