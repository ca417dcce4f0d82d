#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velkor::core::ethereum::etherscan {

// One row of the explorer's normal-transaction list; every field is the explorer's text.
struct EthHistoryElement {
    std::string blockNumber;
    std::string blockHash;
    std::string timeStamp;
    std::string hash;
    std::string nonce;
    std::string transactionIndex;
    std::string from;
    std::string to;
    std::string value;
    std::string gas;
    std::string gasPrice;
    std::string input;
    std::string contractAddress;
    std::string cumulativeGasUsed;
    std::string isError;
    std::string txreceipt_status;
    std::string gasUsed;
    std::string confirmations;

    bool operator==(const EthHistoryElement& other) const = default;
};

// Takes each field from the member of the same name when present (absent: empty); a present
// member that is not a string throws the JSON library's type error 302.
void from_json(const nlohmann::json& json, EthHistoryElement& element);
// Writes one flat object with every field as a string, empty ones included.
void to_json(nlohmann::json& json, const EthHistoryElement& element);

}  // namespace velkor::core::ethereum::etherscan
