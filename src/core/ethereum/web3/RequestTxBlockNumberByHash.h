#pragma once

#include "core/ethereum/web3/Web3Request.h"

#include <string>

namespace velkor::core::ethereum::web3 {

// "eth_getTransactionByHash" of a transaction hash: the number of the block that holds the
// transaction; 0 for one the node does not know or has not mined.
class RequestTxBlockNumberByHash : public Web3Request<uint256_t> {
public:
    explicit RequestTxBlockNumberByHash(const std::string& hash);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
