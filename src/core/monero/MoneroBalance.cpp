/*
 * Reads a wallet's total and unlocked amounts from a JSON result and splits them into a spendable
 * part and a locked remainder.
 */
#include "core/monero/MoneroBalance.h"

#include "core/monero/rpcserver/RecordFields.h"

#include <stdexcept>

namespace velkor::core::monero {

Balance ReadMoneroBalance(const nlohmann::json& result) {
    if (!result.is_object() || !result.contains("balance") || !result.contains("unlocked_balance") ||
        !result.at("balance").is_number() || !result.at("unlocked_balance").is_number()) {
        throw std::runtime_error("invalid balance");
    }
    const uint64_t total = rpcserver::ReadValue<uint64_t>(result.at("balance"));
    const uint64_t unlocked = rpcserver::ReadValue<uint64_t>(result.at("unlocked_balance"));
    Balance balance;
    balance.confirmed = unlocked;
    // Signed, so it cannot wrap: total 500 and unlocked 300 leave 200, while an unlocked amount
    // above the total gives a negative value, which LockedPart turns into 0.
    balance.unconfirmed = int256_t(total) - int256_t(unlocked);
    return balance;
}

uint256_t LockedPart(const Balance& balance) {
    return balance.unconfirmed > 0 ? uint256_t(balance.unconfirmed) : uint256_t(0);
}

}  // namespace velkor::core::monero
