#pragma once

#include "core/orders/OrderPtr.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velkor::orderservice_distributed {

// The params of "add-orders" and "amend-orders".
struct OrdersPayload {
    // {"orders": [order envelopes], "senderAddr": ...}.
    nlohmann::json ToJson() const;
    // Filled only when "orders" and "senderAddr" are both present; an element that is no order
    // envelope stays an empty pointer, an "orders" that is no array gives no orders. Type and
    // decimal errors pass on.
    static OrdersPayload FromJson(const nlohmann::json& params);

    std::string senderAddr;
    core::orders::Orders orders;
    bool isAmend = false;
};

}  // namespace velkor::orderservice_distributed
