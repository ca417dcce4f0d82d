/*
 * Maps a node's match decision to and from its JSON form and to text for logs. Unset is the one
 * value whose two forms differ: null in JSON, "unset" in a log line.
 */
#include "core/orderservice_distributed/ConfirmationState.h"

#include <nlohmann/json.hpp>

namespace velkor::orderservice_distributed {

void to_json(nlohmann::json& j, const ConfirmationState& state) {
    switch (state) {
    case ConfirmationState::Rejected:
        j = "rejected";
        return;
    case ConfirmationState::Queued:
        j = "queued";
        return;
    case ConfirmationState::Unset:
        j = nullptr;
        return;
    case ConfirmationState::Confirmed:
        break;
    }
    j = "confirmed";
}

// The match is exact and case-sensitive. "Confirmed" with a capital, the number 0 or an object
// compares unequal to both texts without throwing, so each ends in the last branch.
void from_json(const nlohmann::json& j, ConfirmationState& state) {
    if (j.is_null()) {
        state = ConfirmationState::Unset;
    } else if (j == "confirmed") {
        state = ConfirmationState::Confirmed;
    } else if (j == "queued") {
        state = ConfirmationState::Queued;
    } else {
        state = ConfirmationState::Rejected;
    }
}

const char* ToText(ConfirmationState state) {
    switch (state) {
    case ConfirmationState::Confirmed:
        return "confirmed";
    case ConfirmationState::Rejected:
        return "rejected";
    case ConfirmationState::Queued:
        return "queued";
    case ConfirmationState::Unset:
        break;
    }
    return "unset";
}

}  // namespace velkor::orderservice_distributed
