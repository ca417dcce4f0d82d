#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velkor::core::orders {

// Who placed an order: the maker node's client id and the relay address of its direct messages.
struct OrderMaker {
    OrderMaker() = default;
    OrderMaker(std::string id, std::string networkAddress)
        : id(std::move(id)), network_address(std::move(networkAddress)) {}

    bool operator==(const OrderMaker& other) const = default;

    std::string id;
    std::string network_address;
};

void to_json(nlohmann::json& j, const OrderMaker& maker);
// Replaces the whole record; absent keys become empty, a non-object gives a default record.
void from_json(const nlohmann::json& j, OrderMaker& maker);

}  // namespace velkor::core::orders
