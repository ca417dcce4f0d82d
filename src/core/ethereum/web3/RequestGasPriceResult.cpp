/*
 * Asks for the gas price with an empty parameter array and settles the text result as a quantity.
 */
#include "core/ethereum/web3/RequestGasPriceResult.h"

namespace velkor::core::ethereum::web3 {

RequestGasPriceResult::RequestGasPriceResult()
    : Web3Request(QStringLiteral("eth_gasPrice"), QJsonArray{}) {}

void RequestGasPriceResult::ParseResult(const nlohmann::json& reply) { SettleQuantity(reply); }

}  // namespace velkor::core::ethereum::web3
