#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace velkor::core::orders {

enum class OrderType : int32_t { None = 0, Limit = 1, Floating = 2 };

// The order's side.
enum class OrderOperation : int32_t { None = 0, Buy = 1, Sell = 2 };

// Written as "None", "Limit", "Floating" / "None", "Buy", "Sell"; anything else reads as None.
void to_json(nlohmann::json& j, const OrderType& value);
void from_json(const nlohmann::json& j, OrderType& value);
void to_json(nlohmann::json& j, const OrderOperation& value);
void from_json(const nlohmann::json& j, OrderOperation& value);

}  // namespace velkor::core::orders
