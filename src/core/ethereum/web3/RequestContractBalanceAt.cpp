/*
 * Runs a read-only call on a contract at a chosen block and settles the returned word as a number.
 * The call data alone decides what is asked.
 */
#include "core/ethereum/web3/RequestContractBalanceAt.h"

#include <QJsonObject>

namespace velkor::core::ethereum::web3 {

RequestContractBalanceAt::RequestContractBalanceAt(const std::string& contract, const std::string& data,
                                                   const std::string& block)
    : Web3Request(QStringLiteral("eth_call"),
                  QJsonArray{QJsonObject{{"to", QString::fromStdString(contract)}, {"data", QString::fromStdString(data)}},
                             QString::fromStdString(block)}) {}

// Passing true keeps an empty result from passing for a balance of 0.
void RequestContractBalanceAt::ParseResult(const nlohmann::json& reply) { SettleQuantity(reply, true); }

}  // namespace velkor::core::ethereum::web3
