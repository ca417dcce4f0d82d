/*
 * Reads a transaction's receipt and settles the address of the contract it created, if there is
 * one.
 */
#include "core/ethereum/web3/RequestContractAddressByHash.h"

namespace velkor::core::ethereum::web3 {

RequestContractAddressByHash::RequestContractAddressByHash(const std::string& hash)
    : Web3Request(QStringLiteral("eth_getTransactionReceipt"), QJsonArray{QString::fromStdString(hash)}) {}

void RequestContractAddressByHash::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::string> {
        // The receipt is null until the transaction is in a block, and contractAddress is null
        // when no contract was created; the tests run in this order because at would throw on a
        // missing key.
        if (result.is_object() && result.contains("contractAddress") && !result.at("contractAddress").is_null()) {
            return result.at("contractAddress").get<std::string>();
        }
        return std::nullopt;
    });
}

}  // namespace velkor::core::ethereum::web3
