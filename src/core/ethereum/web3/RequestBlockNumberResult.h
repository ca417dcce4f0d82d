/*
 * Declares the request for the chain head's number: it is built without arguments, and ParseResult
 * turns the node's reply into the outcome.
 */
#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_blockNumber": the chain head.
class RequestBlockNumberResult : public Web3Request<uint256_t> {
public:
    RequestBlockNumberResult();

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
