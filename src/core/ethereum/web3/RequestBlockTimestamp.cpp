/*
 * Asks for a block and settles its time stamp as a number, keeping an unknown block apart from a
 * malformed reply.
 */
#include "core/ethereum/web3/RequestBlockTimestamp.h"

#include <stdexcept>

namespace velkor::core::ethereum::web3 {

// The false asks for transaction hashes in place of full transactions, which keeps the reply
// smaller.
RequestBlockTimestamp::RequestBlockTimestamp(const std::string& block)
    : Web3Request(QStringLiteral("eth_getBlockByNumber"), QJsonArray{QString::fromStdString(block), false}) {}

void RequestBlockTimestamp::ParseResult(const nlohmann::json& reply) {
    SettleFrom(reply, [](const nlohmann::json& result) -> std::optional<uint256_t> {
        // Null is the node's answer for a block it does not know; throwing turns it into an error,
        // where nullopt would give none.
        if (result.is_null()) {
            throw std::runtime_error("unknown block");
        }
        if (result.is_object() && result.contains("timestamp") && result.at("timestamp").is_string()) {
            return ReadQuantity(result.at("timestamp").get<std::string>());
        }
        return std::nullopt;
    });
}

}  // namespace velkor::core::ethereum::web3
