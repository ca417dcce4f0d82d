#pragma once

#include "core/accounts/Balance.h"

#include <nlohmann/json_fwd.hpp>

namespace velkor::core::monero {

// The balance of a "get_balance" result: the unlocked amount first, the still locked rest
// second. Throws std::runtime_error("invalid balance") unless "balance" and "unlocked_balance"
// are numbers.
Balance ReadMoneroBalance(const nlohmann::json& result);
// The locked part of such a balance: outputs the network lets nobody spend yet (for 10 blocks after
// they were mined, the change of the account's own payments among them); 0 when there is none.
uint256_t LockedPart(const Balance& balance);

}  // namespace velkor::core::monero
