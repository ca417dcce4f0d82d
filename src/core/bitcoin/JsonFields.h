#pragma once

#include "core/coins/JsonFields.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <type_traits>

namespace velkor::core::bitcoin {

// Reads the member into the field when it is present and leaves the field otherwise; a member
// of the wrong JSON type throws the JSON library's type error. A floating-point number that does
// not fit a 64-bit integer field throws its out-of-range error 406 instead of being converted
// (undefined behaviour).
template <typename T>
void TakeIfPresent(const nlohmann::json& json, const char* key, T& field) {
    if (json.contains(key)) {
        if constexpr (std::is_same_v<T, int64_t>) {
            field = jsonfields::ReadInt64(json.at(key));
        } else {
            field = json.at(key).get<T>();
        }
    }
}

}  // namespace velkor::core::bitcoin
