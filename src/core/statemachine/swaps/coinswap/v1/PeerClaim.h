#pragma once

// What a counterparty's notice names (a txid, a contract, an address, the terms of a call) is its
// claim until the chain shows it: where to look, kept in the counterparty's communication section
// as "claimed-<key>". It becomes this side's fact, under <key> in the counterparty's chain section,
// only once the check on the chain has found it as agreed; a refused claim leaves nothing there.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

class PeerClaim {
public:
    // The claim of `side` ("alice" or "bob") over the chain record's `keys`.
    PeerClaim(std::string side, std::vector<std::string> keys);

    // The key of the claim of a chain record's key.
    static std::string ClaimKey(const std::string& key);

    // Keeps each key the notice holds as the claim; a key it lacks (or holds as null) is no claim.
    void Keep(nlohmann::json& talk, const nlohmann::json& notice) const;
    // A record saved before claims were kept apart holds the notice's values in the chain record,
    // unchecked: takes them over as the claim they were, once (nothing when a claim is kept).
    void TakeOverOld(nlohmann::json& talk, const nlohmann::json& chain) const;
    // The claimed value of `key`; null when none is kept.
    nlohmann::json Claimed(const nlohmann::json& talk, const std::string& key) const;
    // Writes the claim into the chain record as this side's fact: the chain has shown it.
    void Confirm(nlohmann::json& chain, const nlohmann::json& talk) const;
    // Takes every key of the claim out of the chain record.
    void Forget(nlohmann::json& chain) const;

private:
    std::string side_;
    std::vector<std::string> keys_;
};

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
