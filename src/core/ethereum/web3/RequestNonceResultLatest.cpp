/*
 * Asks for an address's transaction count as of the latest block, so transactions still waiting to
 * be mined are not counted.
 */
#include "core/ethereum/web3/RequestNonceResultLatest.h"

namespace velkor::core::ethereum::web3 {

RequestNonceResultLatest::RequestNonceResultLatest(const std::string& address)
    : Web3Request(QStringLiteral("eth_getTransactionCount"), QJsonArray{QString::fromStdString(address), QStringLiteral("latest")}) {}

void RequestNonceResultLatest::ParseResult(const nlohmann::json& reply) { SettleQuantity(reply); }

}  // namespace velkor::core::ethereum::web3
