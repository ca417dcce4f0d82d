#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velkor::core::ethereum::etherscan {

// One row of the explorer's internal-transaction list; every field is the explorer's text.
struct EthInternalHistoryElement {
    std::string blockNumber;
    std::string timeStamp;
    std::string hash;
    std::string from;
    std::string to;
    std::string value;
    std::string contractAddress;
    std::string input;
    std::string type;
    std::string gas;
    std::string gasUsed;
    std::string traceId;
    std::string isError;
    std::string errCode;

    bool operator==(const EthInternalHistoryElement& other) const = default;
};

// Takes each field from the member of the same name when present (absent: empty); a present
// member that is not a string throws the JSON library's type error 302.
void from_json(const nlohmann::json& json, EthInternalHistoryElement& element);
// Writes one flat object with every field as a string, empty ones included.
void to_json(nlohmann::json& json, const EthInternalHistoryElement& element);

}  // namespace velkor::core::ethereum::etherscan
