/*
 * Reads what is recorded of Bob's lock: the blockchain state answers first, and the claim kept in
 * the communication data fills in where it has nothing.
 */
#include "core/statemachine/swaps/coinswap/v1/MoneroLockClaim.h"

#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"

#include <nlohmann/json.hpp>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

PeerClaim MoneroLockClaim() {
    return PeerClaim("bob", {"fund-txid", "fund-address", "fund-node-block-height"});
}

nlohmann::json MoneroLockValue(const velkor::core::swaps::coinswap::CoinSwap& swap, const std::string& key) {
    const nlohmann::json fact = GetJsonValue(swap.GetBlockchainState().data, "bob", key);
    // A fact stored as null counts as absent too, so the claim answers for it.
    return fact.is_null() ? MoneroLockClaim().Claimed(swap.GetCommunication().data, key) : fact;
}

std::string MoneroLockText(const velkor::core::swaps::coinswap::CoinSwap& swap, const std::string& key) {
    const nlohmann::json value = MoneroLockValue(swap, key);
    // A value stored as a number gives an empty string here, not its digits.
    return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
