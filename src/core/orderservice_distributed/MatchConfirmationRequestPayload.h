#pragma once

#include "core/orderservice_distributed/MatchCandidate.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velkor::orderservice_distributed {

// The params of "match-confirmation-request".
struct MatchConfirmationRequestPayload {
    // {"candidate": {...}, "senderAddress": ...}.
    nlohmann::json ToJson() const;
    // Filled only when "candidate" is present; then "senderAddress" must be present too
    // (std::runtime_error otherwise).
    static MatchConfirmationRequestPayload FromJson(const nlohmann::json& params);

    MatchCandidate candidate;
    std::string senderAddress;
};

}  // namespace velkor::orderservice_distributed
