#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <optional>
#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_estimateGas" of one call object ("to" and the members given): the gas the node expects
// the call to use. Any reply without a text result settles (2, "invalid result"), unless an
// error reply settled the node's own error first.
class RequestEstimateGas : public Web3Request<uint256_t> {
public:
    RequestEstimateGas(const std::string& to, const std::optional<std::string>& from = std::nullopt,
                       const std::optional<std::string>& gas = std::nullopt,
                       const std::optional<std::string>& gasPrice = std::nullopt,
                       const std::optional<std::string>& value = std::nullopt,
                       const std::optional<std::string>& input = std::nullopt,
                       const std::optional<std::string>& nonce = std::nullopt);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
