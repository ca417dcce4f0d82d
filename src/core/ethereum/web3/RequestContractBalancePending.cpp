/*
 * Runs a read-only contract call at the "pending" tag, so the answer can reflect transactions not
 * yet in a block.
 */
#include "core/ethereum/web3/RequestContractBalancePending.h"

#include <QJsonObject>

namespace velkor::core::ethereum::web3 {

RequestContractBalancePending::RequestContractBalancePending(const std::string& contract, const std::string& data)
    : Web3Request(QStringLiteral("eth_call"),
                  QJsonArray{QJsonObject{{"to", QString::fromStdString(contract)}, {"data", QString::fromStdString(data)}},
                             QStringLiteral("pending")}) {}

// As in RequestContractBalanceAt, true makes an empty result an error.
void RequestContractBalancePending::ParseResult(const nlohmann::json& reply) { SettleQuantity(reply, true); }

}  // namespace velkor::core::ethereum::web3
