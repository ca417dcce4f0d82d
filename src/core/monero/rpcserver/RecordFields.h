#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace velkor::core::monero::rpcserver {

// A value for the field: the JSON library's conversion, except that a number that does not fit an
// unsigned field throws the out-of-range error 406: a floating-point one (converting it would be
// undefined behaviour) and a negative integer (the library would wrap it around to a huge amount
// or height). Lists of unsigned numbers are checked element by element.
template <typename T>
T ReadValue(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, uint64_t>) {
        if (value.is_number_float()) {
            const double number = value.get<double>();
            if (!(number > -1.0 && number < 18446744073709551616.0)) {
                throw nlohmann::json::out_of_range::create(406, "number overflow reading an unsigned integer",
                                                           &value);
            }
        } else if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() < 0) {
            throw nlohmann::json::out_of_range::create(406, "negative number reading an unsigned integer", &value);
        }
        return value.get<uint64_t>();
    } else if constexpr (std::is_same_v<T, std::vector<uint64_t>>) {
        if (!value.is_array()) {
            return value.get<T>();  // throws the type error
        }
        T numbers;
        numbers.reserve(value.size());
        for (const nlohmann::json& element : value) {
            numbers.push_back(ReadValue<uint64_t>(element));
        }
        return numbers;
    } else {
        return value.get<T>();
    }
}

// Reads the member into the field when present; the JSON library's conversion decides the type
// errors (numbers of any kind to unsigned fields, only booleans to booleans).
template <typename T>
void ReadMember(const nlohmann::json& json, const char* key, T& field) {
    const auto found = json.find(key);
    if (found != json.end()) {
        field = ReadValue<T>(*found);
    }
}

}  // namespace velkor::core::monero::rpcserver
