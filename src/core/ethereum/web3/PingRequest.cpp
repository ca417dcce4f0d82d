/*
 * Asks the node for its chain id, without parameters, and settles the answer as text.
 */
#include "core/ethereum/web3/PingRequest.h"

namespace velkor::core::ethereum::web3 {

PingRequest::PingRequest()
    : Web3Request(QStringLiteral("eth_chainId"), QJsonArray{}) {}

void PingRequest::ParseResult(const nlohmann::json& reply) { SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::string> {
    // The text is not parsed, so "0x1" stays "0x1"; a result that is no text gives no value.
    return result.is_string() ? std::optional<std::string>(result.get<std::string>()) : std::nullopt;
});  }

}  // namespace velkor::core::ethereum::web3
