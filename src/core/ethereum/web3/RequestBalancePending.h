#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_getBalance" of the address at "pending": wei; an empty result settles (4, "Empty number string").
class RequestBalancePending : public Web3Request<uint256_t> {
public:
    explicit RequestBalancePending(const std::string& address);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
