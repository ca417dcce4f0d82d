/*
 * Asks for an address's balance with the block tag fixed to "latest".
 */
#include "core/ethereum/web3/RequestBalanceLatest.h"

namespace velkor::core::ethereum::web3 {

RequestBalanceLatest::RequestBalanceLatest(const std::string& address)
    : Web3Request(QStringLiteral("eth_getBalance"), QJsonArray{QString::fromStdString(address), QStringLiteral("latest")}) {}

// The second argument is left at its default here, unlike in RequestBalanceAt.
void RequestBalanceLatest::ParseResult(const nlohmann::json& reply) { SettleQuantity(reply); }

}  // namespace velkor::core::ethereum::web3
