#pragma once

// Whether Bob's Monero lock, which his own wallet does not know as sent, went out all the same.
// Both Monero pairs ask it before they give up a lock for never sent.

#include <cstdint>
#include <string>

namespace velkor::core::accounts {
class MoneroAccount;
}
namespace velkor::core::statemachine {
class IState;
}

namespace velkor::core::statemachine::swaps::coinswap::v1 {

enum class LockSeen { Out, NotOut, Unsure };

// The node can take a lock while the wallet's own wait for the node's answer ends in failure, and
// the wallet then learns of it only once it is mined. Out while the node holds `txid` in its pool
// or the wallet knows it after all; NotOut when neither does and the wallet has read the chain up
// to the node's tip, where a mined lock would be its own spend; Unsure while the node or the
// wallet cannot be asked or the wallet is behind. The pool is read before the wallet's height and
// the wallet last, so that a lock mined between two of the looks is still found by the last.
LockSeen MoneroLockSeen(IState& state, velkor::core::accounts::MoneroAccount& account, const std::string& txid,
                        int64_t timeoutMs);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
