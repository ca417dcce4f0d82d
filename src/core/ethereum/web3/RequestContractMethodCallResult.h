#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_call" of the call data on the contract at the block tag: the returned word as a number; a
// result that cannot be read settles (1, "failed to parse result").
class RequestContractMethodCallResult : public Web3Request<uint256_t> {
public:
    RequestContractMethodCallResult(const std::string& contract, const std::string& data,
                                    const std::string& blockTag = "latest");

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
