/*
 * Reads and writes a decimal field as JSON text, so the value does not pass through a JSON
 * number's double.
 */
#include "core/coins/DecimalJsonFields.h"

#include <nlohmann/json.hpp>

namespace velkor::core::jsonfields {

void ReadDecimal(const nlohmann::json& in, const char* key, float100_t& out) {
    const auto it = in.find(key);
    // A missing key leaves `out` unchanged, so the caller's preset value acts as the default.
    if (it != in.end()) {
        out = velkor::utils::ParseFloat100(it->get<std::string>());
    }
}

void WriteDecimal(nlohmann::json& out, const char* key, const float100_t& value) {
    out[key] = velkor::utils::ToString(value);
}

}  // namespace velkor::core::jsonfields
