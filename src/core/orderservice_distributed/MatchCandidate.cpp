/*
 * Converts a match candidate to JSON and back, so that it can travel inside a confirmation
 * request. Reading fills a local candidate first and moves it to the caller's only once every
 * field has parsed, so a throw halfway leaves the caller's value untouched.
 */
#include "core/orderservice_distributed/MatchCandidate.h"

#include "core/orders/OrderJson.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velkor::orderservice_distributed {

void to_json(nlohmann::json& j, const MatchCandidate& candidate) {
    j = nlohmann::json::object();
    j["id"] = candidate.id;
    core::orders::OrderToJson(j["makerOrder"], candidate.makerOrder);
    core::orders::OrderToJson(j["takerOrder"], candidate.takerOrder);
    // Text keeps digits that a JSON number, read back as a double, would lose.
    j["matchAmount"] = velkor::utils::ToString(candidate.matchAmount);
    j["matchPrice"] = velkor::utils::ToString(candidate.matchPrice);
}

void from_json(const nlohmann::json& j, MatchCandidate& candidate) {
    if (!j.is_object() || !j.contains("makerOrder") || !j.contains("takerOrder") || !j.contains("matchAmount") ||
        !j.contains("matchPrice")) {
        // Read through get<MatchCandidate>(), this leaves a default candidate: null orders, which
        // MatchCandidateValidator refuses.
        return;
    }
    if (!j.contains("id")) {
        throw std::runtime_error("match candidate without id");
    }
    MatchCandidate read;
    read.id = j.at("id").get<std::string>();
    core::orders::OrderFromJson(j.at("makerOrder"), read.makerOrder);
    core::orders::OrderFromJson(j.at("takerOrder"), read.takerOrder);
    if (!read.makerOrder || !read.takerOrder) {
        throw std::runtime_error("match candidate without orders");
    }
    read.matchAmount = velkor::utils::ParseFloat100(j.at("matchAmount").get<std::string>());
    read.matchPrice = velkor::utils::ParseFloat100(j.at("matchPrice").get<std::string>());
    candidate = std::move(read);
}

}  // namespace velkor::orderservice_distributed
