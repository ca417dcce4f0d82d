/*
 * Translates the parameters of an order withdrawal between the struct and its JSON object.
 */
#include "core/orderservice_distributed/DeleteOrdersPayload.h"

#include <nlohmann/json.hpp>

namespace velkor::orderservice_distributed {

nlohmann::json DeleteOrdersPayload::ToJson() const {
    return {{"ordersIds", ordersIds}, {"senderAddr", senderAddr}};
}

DeleteOrdersPayload DeleteOrdersPayload::FromJson(const nlohmann::json& params) {
    DeleteOrdersPayload payload;
    // A missing key yields an empty payload, not an exception. Its empty senderAddr then differs
    // from the verified sender, so the receiver drops the message instead of deleting orders.
    if (!params.is_object() || !params.contains("ordersIds") || !params.contains("senderAddr")) {
        return payload;
    }
    const nlohmann::json& ids = params.at("ordersIds");
    if (!ids.is_array()) {
        throw nlohmann::json::type_error::create(302, "ordersIds must be an array", &ids);
    }
    payload.ordersIds = ids.get<std::vector<std::string>>();
    payload.senderAddr = params.at("senderAddr").get<std::string>();
    return payload;
}

}  // namespace velkor::orderservice_distributed
