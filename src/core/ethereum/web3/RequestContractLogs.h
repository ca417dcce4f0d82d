#pragma once

#include "core/ethereum/web3/TransactionLog.h"
#include "core/ethereum/web3/Web3Request.h"

#include <string>
#include <vector>

namespace velkor::core::ethereum::web3 {

// "eth_getLogs" of one contract: the logs it emitted from block `fromBlock` to the head whose
// second topic (an event's first indexed argument) is `topic1`, oldest first. Whoever sent the
// transaction, and whether the contract was called directly or by another contract, its logs
// show here.
class RequestContractLogs : public Web3Request<std::vector<TransactionLog>> {
public:
    RequestContractLogs(const std::string& contract, const std::string& topic1, const uint256_t& fromBlock);
    // Every log the contract emitted from block `fromBlock` to the head, whatever its topics.
    RequestContractLogs(const std::string& contract, const uint256_t& fromBlock);

    void ParseResult(const nlohmann::json& reply) override;
};

}  // namespace velkor::core::ethereum::web3
