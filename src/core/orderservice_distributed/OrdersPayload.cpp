/*
 * Converts a sender address and a list of orders to and from JSON, leaving the encoding of each
 * order to the order JSON functions. The isAmend flag is not part of the JSON in either direction,
 * so after FromJson it is false until the caller sets it.
 */
#include "core/orderservice_distributed/OrdersPayload.h"

#include "core/orders/OrderJson.h"

#include <nlohmann/json.hpp>

namespace velkor::orderservice_distributed {

nlohmann::json OrdersPayload::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const core::orders::OrderPtr& order : orders) {
        nlohmann::json element;
        core::orders::OrderToJson(element, order);
        list.push_back(std::move(element));
    }
    return {{"orders", std::move(list)}, {"senderAddr", senderAddr}};
}

OrdersPayload OrdersPayload::FromJson(const nlohmann::json& params) {
    OrdersPayload payload;
    if (!params.is_object() || !params.contains("orders") || !params.contains("senderAddr")) {
        return payload;
    }
    payload.senderAddr = params.at("senderAddr").get<std::string>();
    const nlohmann::json& list = params.at("orders");
    if (list.is_array()) {
        for (const nlohmann::json& element : list) {
            core::orders::OrderPtr order;
            core::orders::OrderFromJson(element, order);
            // Empty pointers are kept, so the result has one entry per array element and readers
            // must check each for null.
            payload.orders.push_back(std::move(order));
        }
    }
    return payload;
}

}  // namespace velkor::orderservice_distributed
