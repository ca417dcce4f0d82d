#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_call" of the call data on the contract at "pending": the returned word as a number; an
// empty result settles (4, "Empty number string").
class RequestContractBalancePending : public Web3Request<uint256_t> {
public:
    RequestContractBalancePending(const std::string& contract, const std::string& data);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
