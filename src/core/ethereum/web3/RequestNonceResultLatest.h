#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_getTransactionCount" of the address at "latest".
class RequestNonceResultLatest : public Web3Request<uint256_t> {
public:
    explicit RequestNonceResultLatest(const std::string& address);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
