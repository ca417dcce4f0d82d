#pragma once

// Shared readers and writers for the JSON form of the domain records: every key is optional on
// reading, texts must be JSON strings, and enumerations travel as the text of their table entry
// with the first entry standing for anything outside the table. Decimals: DecimalJsonFields.h.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <span>
#include <string>

namespace velkor::core::jsonfields {

struct EnumEntry {
    int64_t value;
    const char* text;
};

// Writes the text of the entry with `value`, or the first entry's text when none has it.
void EnumToJson(nlohmann::json& out, int64_t value, std::span<const EnumEntry> table);

// The value of the first entry whose text equals the JSON value (only a string can match);
// the first entry's value otherwise. Never throws.
int64_t EnumFromJson(const nlohmann::json& in, std::span<const EnumEntry> table);

// When `in` holds `key`, reads it as a JSON string into `out`; a value of another type throws
// the JSON library's type error 302.
void ReadString(const nlohmann::json& in, const char* key, std::string& out);

// An integer from any JSON number (not a boolean), a fraction dropped toward zero; an unsigned
// number above the signed range wraps. Throws the JSON library's type error 302 for other types,
// and its out-of-range error 406 for a floating-point value that is not finite or does not fit a
// 64-bit integer (converting it would be undefined).
int64_t ReadInt64(const nlohmann::json& value);

// As ReadInt64, for an unsigned 32-bit field that also accepts a boolean (as 0 or 1); 406 as
// well for a value outside 0 to 2^32 - 1.
uint32_t ReadUInt32(const nlohmann::json& value);

}  // namespace velkor::core::jsonfields
