/*
 * Converts the saved state of a key to and from JSON, with the path in its text form. Writing puts
 * out the full set of keys, while reading overwrites just the fields it finds, so the target
 * should start from default values.
 */
#include "core/hdwallet/AddressState.h"

#include <nlohmann/json.hpp>

namespace velkor::core::hdwallet {

AddressState& AddressState::SetSwapLocked(bool value) {
    is_swap_locked = value;
    return *this;
}

void to_json(nlohmann::json& json, const AddressState& state) {
    json = nlohmann::json{{"path", state.path.ToString()},
                          {"is_guard_locked", state.is_guard_locked},
                          {"is_swap_locked", state.is_swap_locked}};
}

void from_json(const nlohmann::json& json, AddressState& state) {
    if (!json.is_object()) {
        return;
    }
    if (const auto path = json.find("path"); path != json.end()) {
        // Malformed path text does not throw here: FromString returns an empty path, and the state
        // then holds one whose IsValid() is false.
        state.path = DerivationPath::FromString(path->get<std::string>());
    }
    if (const auto locked = json.find("is_guard_locked"); locked != json.end()) {
        state.is_guard_locked = locked->get<bool>();
    }
    if (const auto swap = json.find("is_swap_locked"); swap != json.end()) {
        state.is_swap_locked = swap->get<bool>();
    }
}

}  // namespace velkor::core::hdwallet
