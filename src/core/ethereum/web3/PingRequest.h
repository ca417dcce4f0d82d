#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "web3_clientVersion": the liveness call; only the HTTP outcome counts.
class PingRequest : public Web3Request<std::string> {
public:
    PingRequest();

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
