#include "core/swaps/coinswap/JsonNumbers.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace velkor::core::swaps::coinswap {

using json = nlohmann::json;

int64_t JsonToInt64(const json& value) {
    switch (value.type()) {
        case json::value_t::number_integer:
            return value.get<int64_t>();
        case json::value_t::number_unsigned:
            return static_cast<int64_t>(value.get<uint64_t>());
        case json::value_t::number_float: {
            // Converting a double outside the int64 range is undefined behaviour; refuse instead.
            const double truncated = std::trunc(value.get<double>());
            if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0)) {
                throw json::out_of_range::create(406, "number overflow: " + value.dump(), &value);
            }
            return static_cast<int64_t>(truncated);
        }
        default:
            throw json::type_error::create(
                302, std::string("type must be number, but is ") + value.type_name(), &value);
    }
}

int32_t JsonToInt32OrBool(const json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(JsonToInt64(value))));
}

}  // namespace velkor::core::swaps::coinswap
