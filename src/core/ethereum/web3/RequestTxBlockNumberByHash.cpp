/*
 * Reads just the block number out of a transaction looked up by hash.
 */
#include "core/ethereum/web3/RequestTxBlockNumberByHash.h"

namespace velkor::core::ethereum::web3 {

RequestTxBlockNumberByHash::RequestTxBlockNumberByHash(const std::string& hash)
    : Web3Request(QStringLiteral("eth_getTransactionByHash"), QJsonArray{QString::fromStdString(hash)}) {}

void RequestTxBlockNumberByHash::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<uint256_t> {
        // A pending transaction is an object whose "blockNumber" is null, so the key's presence is
        // not enough: without the string test the conversion would throw.
        if (result.is_object() && result.contains("blockNumber") && result.at("blockNumber").is_string()) {
            return ReadQuantity(result.at("blockNumber").get<std::string>());
        }
        return uint256_t(0);
    });
}

}  // namespace velkor::core::ethereum::web3
