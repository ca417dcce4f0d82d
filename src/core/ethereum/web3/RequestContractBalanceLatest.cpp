/*
 * Runs a read-only contract call at the "latest" tag and settles the returned word as a number.
 */
#include "core/ethereum/web3/RequestContractBalanceLatest.h"

namespace velkor::core::ethereum::web3 {

// Only "to" and "data" are sent, so the node uses its own defaults for sender and gas.
RequestContractBalanceLatest::RequestContractBalanceLatest(const std::string& contract, const std::string& data)
    : Web3Request(QStringLiteral("eth_call"), QJsonArray{QJsonObject{{"to", QString::fromStdString(contract)}, {"data", QString::fromStdString(data)}}, QStringLiteral("latest")}) {}

void RequestContractBalanceLatest::ParseResult(const nlohmann::json& reply) { SettleQuantity(reply); }

}  // namespace velkor::core::ethereum::web3
