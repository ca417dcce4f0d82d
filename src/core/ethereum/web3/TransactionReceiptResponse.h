#pragma once

#include "core/ethereum/web3/TransactionLog.h"

#include <optional>
#include <string>
#include <vector>

namespace velkor::core::ethereum::web3 {

// A mined transaction's receipt as "eth_getTransactionReceipt" answers it; quantities stay the
// node's hex texts.
struct TransactionReceiptResponse {
    std::string transactionHash;
    std::string transactionIndex;
    std::string blockHash;
    std::string blockNumber;
    std::string from;
    std::string cumulativeGasUsed;
    std::string gasUsed;
    std::string logsBloom;
    std::string v;
    std::string r;
    std::string s;
    std::optional<std::string> effectiveGasPrice;
    std::optional<std::string> status;
    std::optional<std::string> root;
    std::optional<std::string> to;
    std::optional<std::string> contractAddress;
    std::optional<std::vector<TransactionLog>> logs;
};

}  // namespace velkor::core::ethereum::web3

namespace velkor::core::ethereum {

// Reads the keys present into the receipt: "to" only when it is a string, "contractAddress" only
// when it is not null, "logs" entry by entry. Any other value of the wrong JSON type throws the
// JSON library's type error.
void TransactionReceiptFromJson(const nlohmann::json& json, web3::TransactionReceiptResponse& receipt);

}  // namespace velkor::core::ethereum
