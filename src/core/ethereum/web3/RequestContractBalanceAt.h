#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_call" of the call data on the contract at a block: `block` is a tag ("latest") or a 0x-hex
// number. The returned word as a number; an empty result settles (4, "Empty number string").
class RequestContractBalanceAt : public Web3Request<uint256_t> {
public:
    RequestContractBalanceAt(const std::string& contract, const std::string& data, const std::string& block);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
