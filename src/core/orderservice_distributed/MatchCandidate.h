#pragma once

#include "app/utils/Float100.h"
#include "core/orders/OrderPtr.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velkor::orderservice_distributed {

// A proposed match: the taker (this node's own order) trades `matchAmount` of the alpha asset
// with the maker (the order already on the book) at the maker's price.
struct MatchCandidate {
    std::string id;
    core::orders::OrderPtr makerOrder;
    core::orders::OrderPtr takerOrder;
    float100_t matchAmount = 0;
    float100_t matchPrice = 0;
};

// {"id", "makerOrder", "takerOrder", "matchAmount", "matchPrice"}; decimals as exact text.
void to_json(nlohmann::json& j, const MatchCandidate& candidate);
// Fills the candidate only when "makerOrder", "takerOrder", "matchAmount" and "matchPrice" are
// all present. Throws std::runtime_error when "id" is missing or an order is not an order, and
// the JSON library's or the decimal parser's error for a value of the wrong kind.
void from_json(const nlohmann::json& j, MatchCandidate& candidate);

}  // namespace velkor::orderservice_distributed
