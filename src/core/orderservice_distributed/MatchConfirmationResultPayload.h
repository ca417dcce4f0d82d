#pragma once

#include "core/orderservice_distributed/ConfirmationState.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velkor::orderservice_distributed {

// The result of the response to "match-confirmation-request".
struct MatchConfirmationResultPayload {
    // {"address": ..., "result": {"confirmed": state, "matchID": ...}}.
    nlohmann::json ToJson() const;
    // Filled only when "result" and "address" are both present; then the inner "matchID" and
    // "confirmed" must be present too (std::runtime_error otherwise).
    static MatchConfirmationResultPayload FromJson(const nlohmann::json& result);

    std::string matchId;
    ConfirmationState state = ConfirmationState::Confirmed;
    std::string address;
};

}  // namespace velkor::orderservice_distributed
