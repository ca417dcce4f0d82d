#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace velkor::core::ethereum::web3 {

// One event log of a transaction receipt, as the node writes it.
struct TransactionLog {
    std::string transactionHash;
    std::optional<std::vector<std::string>> topics;
    std::optional<std::string> data;
    std::optional<std::string> type;
    std::optional<std::string> id;
    std::optional<std::string> address;
    std::optional<std::string> blockHash;
    std::optional<std::string> blockNumber;
    std::optional<std::string> logIndex;
    std::optional<std::string> transactionIndex;
    std::optional<bool> removed;
};

}  // namespace velkor::core::ethereum::web3

namespace velkor::core::ethereum {

// Reads the keys present into the log; a value of the wrong JSON type throws the JSON library's
// type error.
void TransactionLogFromJson(const nlohmann::json& json, web3::TransactionLog& log);

}  // namespace velkor::core::ethereum
