#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_simulateV1" of one call on the pending state: the gas the call uses, refunds taken off,
// which is what a mined transaction with that call pays for (the limit from eth_estimateGas is
// only what it may use at most). A reverted call settles (2, "simulated call failed"); a reply
// without the call's gas settles (2, "invalid result"), unless an error reply (a node without the
// method among them) settled the node's own error first.
class RequestSimulatedGas : public Web3Request<uint256_t> {
public:
    // The texts are 0x-prefixed hex, as the node takes them; `gas` is the call's limit.
    RequestSimulatedGas(const std::string& from, const std::string& to, const std::string& gas,
                        const std::string& value, const std::string& input);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
