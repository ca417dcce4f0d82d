/*
 * Writes and reads the answer to a match confirmation request, with the decision and match id
 * nested one level below the answering address.
 */
#include "core/orderservice_distributed/MatchConfirmationResultPayload.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velkor::orderservice_distributed {

nlohmann::json MatchConfirmationResultPayload::ToJson() const {
    // The JSON library turns a braced list of pairs that each start with a string into an object,
    // so both levels become objects, not arrays.
    return {{"address", address}, {"result", {{"confirmed", state}, {"matchID", matchId}}}};
}

MatchConfirmationResultPayload MatchConfirmationResultPayload::FromJson(const nlohmann::json& result) {
    MatchConfirmationResultPayload payload;
    if (!result.is_object() || !result.contains("result") || !result.contains("address")) {
        // The state still reads Confirmed here, so only the empty matchId and address show that
        // nothing was read.
        return payload;
    }
    const nlohmann::json& inner = result.at("result");
    if (!inner.is_object() || !inner.contains("matchID") || !inner.contains("confirmed")) {
        throw std::runtime_error("match confirmation result without match id or state");
    }
    payload.matchId = inner.at("matchID").get<std::string>();
    payload.state = inner.at("confirmed").get<ConfirmationState>();
    payload.address = result.at("address").get<std::string>();
    return payload;
}

}  // namespace velkor::orderservice_distributed
