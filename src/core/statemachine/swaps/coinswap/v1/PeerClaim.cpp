/*
 * Moves a fixed set of keys between two JSON records, under the same side's section in both. Keep
 * stores a notice's values in the talk record under prefixed keys, and Confirm later copies them
 * to the chain record under the plain ones. The object holds only the side and the keys; the
 * records belong to the caller, and nothing here saves them.
 */
#include "core/statemachine/swaps/coinswap/v1/PeerClaim.h"

#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

PeerClaim::PeerClaim(std::string side, std::vector<std::string> keys) : side_(std::move(side)), keys_(std::move(keys)) {}

std::string PeerClaim::ClaimKey(const std::string& key) {
    return "claimed-" + key;
}

void PeerClaim::Keep(nlohmann::json& talk, const nlohmann::json& notice) const {
    for (const std::string& key : keys_) {
        const auto found = notice.is_object() ? notice.find(key) : notice.end();
        if (notice.is_object() && found != notice.end() && !found->is_null()) {
            SetJsonValue(talk, side_, ClaimKey(key), *found);
        } else if (talk.is_object() && talk.contains(side_) && talk[side_].is_object()) {
            // A later notice replaces the earlier one whole: a txid it leaves out must not linger
            // beside its new values.
            talk[side_].erase(ClaimKey(key));
        }
    }
}

void PeerClaim::TakeOverOld(nlohmann::json& talk, const nlohmann::json& chain) const {
    for (const std::string& key : keys_) {
        // One kept key stops the takeover for all, so old chain values don't mix with a newer
        // notice's.
        if (JsonHasKey(talk, side_, ClaimKey(key))) {
            return;
        }
    }
    for (const std::string& key : keys_) {
        const nlohmann::json value = GetJsonValue(chain, side_, key);
        if (!value.is_null()) {
            SetJsonValue(talk, side_, ClaimKey(key), value);
        }
    }
}

nlohmann::json PeerClaim::Claimed(const nlohmann::json& talk, const std::string& key) const {
    return GetJsonValue(talk, side_, ClaimKey(key));
}

void PeerClaim::Confirm(nlohmann::json& chain, const nlohmann::json& talk) const {
    // Cleared first, so that a key without a claim ends up absent instead of keeping an earlier
    // value.
    Forget(chain);
    for (const std::string& key : keys_) {
        const nlohmann::json value = Claimed(talk, key);
        if (!value.is_null()) {
            SetJsonValue(chain, side_, key, value);
        }
    }
}

void PeerClaim::Forget(nlohmann::json& chain) const {
    if (!chain.is_object() || !chain.contains(side_) || !chain[side_].is_object()) {
        return;
    }
    for (const std::string& key : keys_) {
        chain[side_].erase(key);
    }
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
