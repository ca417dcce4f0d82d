#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_getBalance" of the address at "latest": wei.
class RequestBalanceLatest : public Web3Request<uint256_t> {
public:
    explicit RequestBalanceLatest(const std::string& address);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
