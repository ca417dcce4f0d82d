#pragma once

#include <nlohmann/json.hpp>

namespace velkor::core::bitcoin {

// Reads the member into the field when it is present and leaves the field otherwise; a member
// of the wrong JSON type throws the JSON library's type error.
template <typename T>
void TakeIfPresent(const nlohmann::json& json, const char* key, T& field) {
    if (json.contains(key)) {
        field = json.at(key).get<T>();
    }
}

}  // namespace velkor::core::bitcoin
