/*
 * Asks for an address's balance with the block tag fixed to "pending".
 */
#include "core/ethereum/web3/RequestBalancePending.h"

namespace velkor::core::ethereum::web3 {

RequestBalancePending::RequestBalancePending(const std::string& address)
    : Web3Request(QStringLiteral("eth_getBalance"), QJsonArray{QString::fromStdString(address), QStringLiteral("pending")}) {}

// ReadQuantity turns an empty text into 0; true asks for an error instead.
void RequestBalancePending::ParseResult(const nlohmann::json& reply) { SettleQuantity(reply, true); }

}  // namespace velkor::core::ethereum::web3
