#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace velkor::core::ethereum::etherscan {

// The explorer's rows are flat objects of strings; each record lists its keys with the member
// each one fills, in field order.
template <typename Record>
using TextFieldList = std::vector<std::pair<const char*, std::string Record::*>>;

template <typename Record>
void ReadTextFields(const nlohmann::json& json, const TextFieldList<Record>& fields, Record& record) {
    for (const auto& [key, member] : fields) {
        if (json.contains(key)) {
            record.*member = json.at(key).template get<std::string>();
        }
    }
}

template <typename Record>
void WriteTextFields(nlohmann::json& json, const TextFieldList<Record>& fields, const Record& record) {
    json = nlohmann::json::object();
    for (const auto& [key, member] : fields) {
        json[key] = record.*member;
    }
}

}  // namespace velkor::core::ethereum::etherscan
