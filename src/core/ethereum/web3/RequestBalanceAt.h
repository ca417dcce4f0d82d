#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_getBalance" of the address at a block: `block` is a tag ("latest") or a 0x-hex number.
// Wei; an empty result settles (4, "Empty number string").
class RequestBalanceAt : public Web3Request<uint256_t> {
public:
    RequestBalanceAt(const std::string& address, const std::string& block);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
