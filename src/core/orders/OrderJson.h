#pragma once

// The polymorphic envelope of an order: {"data": order data, "type": "Limit" | "Floating"}, and
// {"data": null} for an empty pointer.

#include "core/orders/OrderPtr.h"

#include <nlohmann/json_fwd.hpp>

namespace velkor::core::orders {

void OrderToJson(nlohmann::json& out, const OrderPtr& order);

// Sets `order` to the order the envelope holds. A malformed envelope (no "data", "data" not an
// object, no "type") leaves `order` as it was. "Limit" makes a limit order, any other type a
// floating one. Errors inside the data pass on and leave `order` unchanged.
void OrderFromJson(const nlohmann::json& in, OrderPtr& order);

// Both empty, or both set and the first IsEqual the second.
bool OrdersEqual(const OrderPtr& a, const OrderPtr& b);
bool OrdersNotEqual(const OrderPtr& a, const OrderPtr& b);

}  // namespace velkor::core::orders
