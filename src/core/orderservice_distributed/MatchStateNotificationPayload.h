#pragma once

#include "core/orderservice_distributed/MatchStateChange.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velkor::orderservice_distributed {

// The params of "match-confirmation-notification".
struct MatchStateNotificationPayload {
    // {"confirmed": state, "matchID": ..., "senderAddress": ...}.
    nlohmann::json ToJson() const;
    // Filled only when "confirmed" is present; then "matchID" and "senderAddress" must be
    // present too (std::runtime_error otherwise).
    static MatchStateNotificationPayload FromJson(const nlohmann::json& params);

    MatchStateChange change;
    std::string senderAddress;
};

}  // namespace velkor::orderservice_distributed
