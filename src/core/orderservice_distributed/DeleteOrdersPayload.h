#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace velkor::orderservice_distributed {

// The params of "delete-orders".
struct DeleteOrdersPayload {
    // {"ordersIds": [...], "senderAddr": ...}.
    nlohmann::json ToJson() const;
    // Filled only when "ordersIds" and "senderAddr" are both present; "ordersIds" must be an
    // array of texts (the JSON library's type error otherwise).
    static DeleteOrdersPayload FromJson(const nlohmann::json& params);

    std::string senderAddr;
    std::vector<std::string> ordersIds;
};

}  // namespace velkor::orderservice_distributed
