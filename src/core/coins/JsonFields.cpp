#include "core/coins/JsonFields.h"

#include <nlohmann/json.hpp>

namespace velkor::core::jsonfields {

void EnumToJson(nlohmann::json& out, int64_t value, std::span<const EnumEntry> table) {
    for (const EnumEntry& entry : table) {
        if (entry.value == value) {
            out = entry.text;
            return;
        }
    }
    out = table.front().text;
}

int64_t EnumFromJson(const nlohmann::json& in, std::span<const EnumEntry> table) {
    if (in.is_string()) {
        const std::string& text = in.get_ref<const std::string&>();
        for (const EnumEntry& entry : table) {
            if (text == entry.text) {
                return entry.value;
            }
        }
    }
    return table.front().value;
}

void ReadString(const nlohmann::json& in, const char* key, std::string& out) {
    const auto it = in.find(key);
    if (it != in.end()) {
        out = it->get<std::string>();
    }
}

void ReadDecimal(const nlohmann::json& in, const char* key, float100_t& out) {
    const auto it = in.find(key);
    if (it != in.end()) {
        out = velkor::utils::ParseFloat100(it->get<std::string>());
    }
}

void WriteDecimal(nlohmann::json& out, const char* key, const float100_t& value) {
    out[key] = velkor::utils::ToString(value);
}

}  // namespace velkor::core::jsonfields
