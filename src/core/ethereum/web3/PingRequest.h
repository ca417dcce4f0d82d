#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_chainId": the liveness call, whose answer also tells which chain the node serves.
class PingRequest : public Web3Request<std::string> {
public:
    PingRequest();

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
