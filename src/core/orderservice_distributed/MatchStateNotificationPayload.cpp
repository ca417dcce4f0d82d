/*
 * Converts the final decision on a match to and from its JSON params, using the same three keys
 * both ways, so what ToJson writes FromJson can read.
 */
#include "core/orderservice_distributed/MatchStateNotificationPayload.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velkor::orderservice_distributed {

nlohmann::json MatchStateNotificationPayload::ToJson() const {
    return {{"confirmed", change.state}, {"matchID", change.matchId}, {"senderAddress", senderAddress}};
}

MatchStateNotificationPayload MatchStateNotificationPayload::FromJson(const nlohmann::json& params) {
    MatchStateNotificationPayload payload;
    // The payload returned here still has the default state Confirmed; only its empty matchId
    // shows that nothing was read.
    if (!params.is_object() || !params.contains("confirmed")) {
        return payload;
    }
    if (!params.contains("matchID") || !params.contains("senderAddress")) {
        throw std::runtime_error("match state notification without match id or sender");
    }
    payload.change.state = params.at("confirmed").get<ConfirmationState>();
    payload.change.matchId = params.at("matchID").get<std::string>();
    payload.senderAddress = params.at("senderAddress").get<std::string>();
    return payload;
}

}  // namespace velkor::orderservice_distributed
