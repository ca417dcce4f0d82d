#pragma once

#include "core/accounts/Balance.h"

#include <nlohmann/json_fwd.hpp>

namespace velkor::core::monero {

// The balance of a "get_balance" result: the unlocked amount first, the still locked rest
// second. Throws std::runtime_error("invalid balance") unless "balance" and "unlocked_balance"
// are numbers.
Balance ReadMoneroBalance(const nlohmann::json& result);

}  // namespace velkor::core::monero
