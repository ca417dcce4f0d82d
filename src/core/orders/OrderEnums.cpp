/*
 * Converts the two order enums to JSON names and back. One table per enum serves both directions,
 * so the names written and read cannot drift apart; the helpers work on plain integers, hence the
 * casts.
 */
#include "core/orders/OrderEnums.h"

#include "core/coins/JsonFields.h"

#include <nlohmann/json.hpp>

namespace velkor::core::orders {

namespace {
using jsonfields::EnumEntry;
// The numbers must equal the enumerator values, because the casts carry them over unchanged.
constexpr EnumEntry kOrderTypes[] = {{0, "None"}, {1, "Limit"}, {2, "Floating"}};
constexpr EnumEntry kOrderOperations[] = {{0, "None"}, {1, "Buy"}, {2, "Sell"}};
}  // namespace

void to_json(nlohmann::json& j, const OrderType& value) {
    jsonfields::EnumToJson(j, static_cast<int64_t>(value), kOrderTypes);
}

void from_json(const nlohmann::json& j, OrderType& value) {
    value = static_cast<OrderType>(jsonfields::EnumFromJson(j, kOrderTypes));
}

void to_json(nlohmann::json& j, const OrderOperation& value) {
    jsonfields::EnumToJson(j, static_cast<int64_t>(value), kOrderOperations);
}

void from_json(const nlohmann::json& j, OrderOperation& value) {
    value = static_cast<OrderOperation>(jsonfields::EnumFromJson(j, kOrderOperations));
}

}  // namespace velkor::core::orders
