#pragma once

// A part of a swap record that handlers fill by section and key, such as {"alice": {...}}.

#include <nlohmann/json.hpp>

#include <string>

namespace velkor::core::swaps::coinswap {

struct DataPart {
    nlohmann::json data;  // null in a new record

    bool operator==(const DataPart& other) const { return data == other.data; }
};

// True when `value` is an object holding `section` and that section is an object holding `key`.
bool HasSectionKey(const nlohmann::json& value, const std::string& section, const std::string& key);

}  // namespace velkor::core::swaps::coinswap
