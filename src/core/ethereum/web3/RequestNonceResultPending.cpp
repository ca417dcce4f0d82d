/*
 * Asks for an address's transaction count on the pending state, which can exceed the "latest"
 * count by the transactions still waiting.
 */
#include "core/ethereum/web3/RequestNonceResultPending.h"

namespace velkor::core::ethereum::web3 {

RequestNonceResultPending::RequestNonceResultPending(const std::string& address)
    : Web3Request(QStringLiteral("eth_getTransactionCount"), QJsonArray{QString::fromStdString(address), QStringLiteral("pending")}) {}

void RequestNonceResultPending::ParseResult(const nlohmann::json& reply) { SettleQuantity(reply); }

}  // namespace velkor::core::ethereum::web3
