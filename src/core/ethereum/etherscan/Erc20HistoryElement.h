#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velkor::core::ethereum::etherscan {

// One row of the explorer's token-transfer list; every field is the explorer's text.
struct Erc20HistoryElement {
    std::string blockNumber;
    std::string timeStamp;
    std::string hash;
    std::string nonce;
    std::string blockHash;
    std::string from;
    std::string contractAddress;
    std::string to;
    std::string value;
    std::string tokenName;
    std::string tokenSymbol;
    std::string tokenDecimal;
    std::string transactionIndex;
    std::string gas;
    std::string gasPrice;
    std::string gasUsed;
    std::string cumulativeGasUsed;
    std::string input;
    std::string confirmations;

    bool operator==(const Erc20HistoryElement& other) const = default;
};

// Takes each field from the member of the same name when present (absent: empty); a present
// member that is not a string throws the JSON library's type error 302.
void from_json(const nlohmann::json& json, Erc20HistoryElement& element);
// Writes one flat object with every field as a string, empty ones included.
void to_json(nlohmann::json& json, const Erc20HistoryElement& element);

}  // namespace velkor::core::ethereum::etherscan
