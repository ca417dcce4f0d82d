/*
 * Converts JSON values to record fields and back, with a strictness that depends on the kind of
 * field. Enumerations fall back to the first table entry instead of failing, an absent string key
 * leaves its target alone, and a number outside the range of a 32-bit field throws. ReadUInt32
 * handles booleans and unsigned numbers itself and passes the rest to ReadInt64.
 */
#include "core/coins/JsonFields.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace velkor::core::jsonfields {

// The table must have at least one entry, since the fallback reads its front; the same holds for
// EnumFromJson.
void EnumToJson(nlohmann::json& out, int64_t value, std::span<const EnumEntry> table) {
    for (const EnumEntry& entry : table) {
        if (entry.value == value) {
            out = entry.text;
            return;
        }
    }
    out = table.front().text;
}

// The match is exact: with the coin type table "Monero" gives 128, while "monero", the number 128
// and null all give 1, the value of the first entry.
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

int64_t ReadInt64(const nlohmann::json& value) {
    // The range is tested before the cast, which then drops the fraction: 2.9 gives 2 and -2.9
    // gives -2.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // 2^63 is exact as a double; anything from there on (or NaN) has no int64 value.
        if (!std::isfinite(number) || number >= 9223372036854775808.0 || number < -9223372036854775808.0) {
            throw nlohmann::json::out_of_range::create(406, "number overflow reading an integer", &value);
        }
        return static_cast<int64_t>(number);
    }
    return value.get<int64_t>();
}

uint32_t ReadUInt32(const nlohmann::json& value) {
    // Handled first because ReadInt64 rejects a boolean.
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        // Compared at 64 bits before narrowing: 4294967295 passes, while 4294967296 throws instead
        // of becoming 0.
        if (number > UINT32_MAX) {
            throw nlohmann::json::out_of_range::create(406, "number overflow reading an unsigned integer",
                                                       &value);
        }
        return static_cast<uint32_t>(number);
    }
    // Signed and floating-point input: -1 throws, 7.9 gives 7, and -0.5 gives 0 because the
    // fraction is gone before the sign is tested.
    const int64_t number = ReadInt64(value);
    if (number < 0 || number > static_cast<int64_t>(UINT32_MAX)) {
        throw nlohmann::json::out_of_range::create(406, "number overflow reading an unsigned integer",
                                                   &value);
    }
    return static_cast<uint32_t>(number);
}

}  // namespace velkor::core::jsonfields
