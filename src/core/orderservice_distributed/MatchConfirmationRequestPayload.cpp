/*
 * Packs a candidate with its sender's address into request params and unpacks them, leaving the
 * candidate's own fields to its JSON converters.
 */
#include "core/orderservice_distributed/MatchConfirmationRequestPayload.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velkor::orderservice_distributed {

nlohmann::json MatchConfirmationRequestPayload::ToJson() const {
    return {{"candidate", candidate}, {"senderAddress", senderAddress}};
}

MatchConfirmationRequestPayload MatchConfirmationRequestPayload::FromJson(const nlohmann::json& params) {
    MatchConfirmationRequestPayload payload;
    if (!params.is_object() || !params.contains("candidate")) {
        return payload;
    }
    if (!params.contains("senderAddress")) {
        throw std::runtime_error("match confirmation request without sender address");
    }
    // A candidate object lacking, say, "matchPrice" does not throw here: it comes out with null
    // orders, while senderAddress is still filled.
    payload.candidate = params.at("candidate").get<MatchCandidate>();
    payload.senderAddress = params.at("senderAddress").get<std::string>();
    return payload;
}

}  // namespace velkor::orderservice_distributed
