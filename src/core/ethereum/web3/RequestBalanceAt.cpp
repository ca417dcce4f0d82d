/*
 * Asks for an address's balance at a chosen block and settles it as a number.
 */
#include "core/ethereum/web3/RequestBalanceAt.h"

namespace velkor::core::ethereum::web3 {

RequestBalanceAt::RequestBalanceAt(const std::string& address, const std::string& block)
    : Web3Request(QStringLiteral("eth_getBalance"),
                  QJsonArray{QString::fromStdString(address), QString::fromStdString(block)}) {}

// Passing true makes an empty result an error instead of a number.
void RequestBalanceAt::ParseResult(const nlohmann::json& reply) { SettleQuantity(reply, true); }

}  // namespace velkor::core::ethereum::web3
