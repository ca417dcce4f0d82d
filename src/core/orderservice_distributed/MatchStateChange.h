#pragma once

#include "core/orderservice_distributed/ConfirmationState.h"

#include <string>

namespace velkor::orderservice_distributed {

// The final decision on a match that was answered "queued".
struct MatchStateChange {
    std::string matchId;
    ConfirmationState state = ConfirmationState::Confirmed;
};

}  // namespace velkor::orderservice_distributed
