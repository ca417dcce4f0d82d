#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_getBlockByNumber" of a block number (a quantity text) or a tag such as "latest", without
// its transactions: the block's time stamp in seconds. A block the node does not know settles an
// error.
class RequestBlockTimestamp : public Web3Request<uint256_t> {
public:
    explicit RequestBlockTimestamp(const std::string& block);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
