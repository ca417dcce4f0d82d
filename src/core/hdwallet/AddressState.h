#pragma once

// The saved state of a reserved key: one row of the wallet database's "hdwallet_address_state"
// table, stored as {"path": text, "is_guard_locked": bool, "is_swap_locked": bool}.

#include "core/hdwallet/DerivationPath.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace velkor::core::hdwallet {

class KeyDataGuard;

struct AddressState {
    AddressState() = default;
    // The guard's key path and its current locked mark, not swap-locked.
    explicit AddressState(const KeyDataGuard& guard);
    explicit AddressState(const std::shared_ptr<KeyDataGuard>& guard);

    // Sets is_swap_locked and returns the state for chaining.
    AddressState& SetSwapLocked(bool value);

    bool operator==(const AddressState& other) const = default;

    DerivationPath path;
    bool is_guard_locked = false;
    bool is_swap_locked = false;
};

// The state's JSON object.
void to_json(nlohmann::json& json, const AddressState& state);
// Reads only from an object and only the keys present; "path" must be a string and the flags
// booleans, else the JSON library's type error (302) is thrown.
void from_json(const nlohmann::json& json, AddressState& state);

}  // namespace velkor::core::hdwallet
