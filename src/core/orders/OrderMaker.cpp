/*
 * Converts the maker record to and from a JSON object with the same two keys in both directions.
 */
#include "core/orders/OrderMaker.h"

#include "core/coins/JsonFields.h"

#include <nlohmann/json.hpp>

namespace velkor::core::orders {

void to_json(nlohmann::json& j, const OrderMaker& maker) {
    j = nlohmann::json::object();
    j["id"] = maker.id;
    j["network_address"] = maker.network_address;
}

void from_json(const nlohmann::json& j, OrderMaker& maker) {
    // Starting from a fresh record keeps old field values from surviving when a key is absent.
    OrderMaker read;
    if (j.is_object()) {
        jsonfields::ReadString(j, "id", read.id);
        jsonfields::ReadString(j, "network_address", read.network_address);
    }
    maker = std::move(read);
}

}  // namespace velkor::core::orders
