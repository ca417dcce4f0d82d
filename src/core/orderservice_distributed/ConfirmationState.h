#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

namespace velkor::orderservice_distributed {

// A node's decision on a proposed match.
enum class ConfirmationState : uint8_t {
    Confirmed = 0,
    Rejected = 1,
    Queued = 2,
    Unset = 3,
};

// "confirmed", "rejected", "queued", or null for Unset.
void to_json(nlohmann::json& j, const ConfirmationState& state);
// The four forms above; any other value reads as Rejected, so that nothing a peer sends by
// mistake or on purpose can count as a confirmation.
void from_json(const nlohmann::json& j, ConfirmationState& state);

// Text for logs.
const char* ToText(ConfirmationState state);

}  // namespace velkor::orderservice_distributed
