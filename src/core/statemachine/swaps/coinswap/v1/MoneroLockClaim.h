#pragma once

// What Bob's notice names of his Monero lock (its txid, the address it pays, the height he read
// before it), in both Monero pairs: his claim in Alice's record until her check finds the lock at
// the address her own keys make. The values of the claim serve where the chain record has none
// (her check, and a sweep after a claim of his that she never verified). Bob's own record holds
// his own lock as a fact from the moment he sent it.

#include "core/statemachine/swaps/coinswap/v1/PeerClaim.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace velkor::core::swaps::coinswap {
class CoinSwap;
}

namespace velkor::core::statemachine::swaps::coinswap::v1 {

PeerClaim MoneroLockClaim();

// A value of Bob's lock: the chain record's, else his claim's; null when neither has it.
nlohmann::json MoneroLockValue(const velkor::core::swaps::coinswap::CoinSwap& swap, const std::string& key);
// That value as text; empty when it is none.
std::string MoneroLockText(const velkor::core::swaps::coinswap::CoinSwap& swap, const std::string& key);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
