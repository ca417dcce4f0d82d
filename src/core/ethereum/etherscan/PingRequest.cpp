/*
 * Builds the explorer's liveness query and settles it with the answer's text.
 */
#include "core/ethereum/etherscan/PingRequest.h"

#include "core/ethereum/etherscan/ExplorerRequest.h"

namespace velkor::core::ethereum::etherscan {

PingRequest::PingRequest(const QUrl& base, const std::string& apiKey)
    : url_(BuildExplorerUrl(base, {{"module", "stats"}, {"action", "ethsupply"}, {"apikey", apiKey}})) {}

void PingRequest::ParseResult(const nlohmann::json& reply) {
    // Any result shape is accepted and kept as JSON text, so a string result keeps its quotes.
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<std::string> { return result.dump(); });
}

}  // namespace velkor::core::ethereum::etherscan
