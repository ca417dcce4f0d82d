#pragma once

// Lenient number reading of stored swap records: records written by older builds hold integers,
// unsigned integers or floating-point numbers in the same places.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace velkor::core::swaps::coinswap {

// An integer or unsigned integer as it is (an unsigned above the signed range wraps); a
// floating-point number truncated toward zero. Other types throw the JSON library's type error;
// a floating-point number outside the 64-bit range throws its out-of-range error.
int64_t JsonToInt64(const nlohmann::json& value);

// As JsonToInt64, keeping the low 32 bits, and also a bool (true 1, false 0).
int32_t JsonToInt32OrBool(const nlohmann::json& value);

}  // namespace velkor::core::swaps::coinswap
