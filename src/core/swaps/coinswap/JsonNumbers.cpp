/*
 * Reads stored numbers leniently, the 32-bit reader building on the 64-bit one.
 */
#include "core/swaps/coinswap/JsonNumbers.h"

#include "core/coins/JsonFields.h"

#include <nlohmann/json.hpp>

namespace velkor::core::swaps::coinswap {

int64_t JsonToInt64(const nlohmann::json& value) {
    return jsonfields::ReadInt64(value);
}

int32_t JsonToInt32OrBool(const nlohmann::json& value) {
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    // Narrowing through unsigned types wraps: 4294967297 gives 1, -1 stays -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(JsonToInt64(value))));
}

}  // namespace velkor::core::swaps::coinswap
