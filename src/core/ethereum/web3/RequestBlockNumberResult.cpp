/*
 * Asks for the number of the newest block and settles it as a number, so "0x10" becomes 16.
 */
#include "core/ethereum/web3/RequestBlockNumberResult.h"

namespace velkor::core::ethereum::web3 {

RequestBlockNumberResult::RequestBlockNumberResult()
    : Web3Request(QStringLiteral("eth_blockNumber"), QJsonArray{}) {}

void RequestBlockNumberResult::ParseResult(const nlohmann::json& reply) { SettleQuantity(reply); }

}  // namespace velkor::core::ethereum::web3
