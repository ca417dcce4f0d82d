#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace velkor::core::monero::rpcserver {

// Reads the member into the field when present; the JSON library's conversion decides the type
// errors (numbers of any kind to unsigned fields, only booleans to booleans).
template <typename T>
void ReadMember(const nlohmann::json& json, const char* key, T& field) {
    const auto found = json.find(key);
    if (found != json.end()) {
        field = found->template get<T>();
    }
}

}  // namespace velkor::core::monero::rpcserver
