#pragma once

// Decimals in the JSON form of the domain records: they travel as strings in the decimal's default
// text form. Kept apart from JsonFields.h because the decimal type is costly to compile.

#include "app/utils/Float100.h"

#include <nlohmann/json_fwd.hpp>

namespace velkor::core::jsonfields {

// When `in` holds `key`, reads it as a JSON string and parses it as a decimal; throws the type
// error 302 for a non-string and std::runtime_error naming the text when it does not parse.
void ReadDecimal(const nlohmann::json& in, const char* key, float100_t& out);

// The decimal's default text form as a JSON string.
void WriteDecimal(nlohmann::json& out, const char* key, const float100_t& value);

}  // namespace velkor::core::jsonfields
