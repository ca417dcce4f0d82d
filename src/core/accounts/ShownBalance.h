#pragma once

// What a wallet shows of an account's balance: what it can spend now, with its own payments and
// swap locks not yet mined already taken off, and apart from it what others have paid it that is
// not yet mined. Each account type fills Balance in its own way; this reads each of them.

#include "core/accounts/Balance.h"

namespace velkor::core::coins {
struct Coin;
}

namespace velkor::core::accounts {

struct ShownBalance {
    // The account's balance as its owner counts it: what it holds after its own unmined sends
    // (amount and fee), without what others sent it that is not mined yet.
    uint256_t amount = 0;
    // The part of `amount` the network does not let anyone spend yet (Monero's last 10 blocks).
    uint256_t locked = 0;
    // Paid to the account by others and not yet mined: not part of `amount`.
    uint256_t pending = 0;
};

// Reads `balance` as the account of `coin` reports it: a BTC-like account's confirmed sum with the
// mempool's change (its own spends and change, and `incoming` from others); an Ethereum account's
// balances at the latest block (`confirmed`) and at the pending state (`unconfirmed`); a Monero
// account's unlocked part (`confirmed`), its locked rest (`unconfirmed`) and the pool's payments
// to it (`incoming`). Never negative.
ShownBalance ShowBalance(const coins::Coin& coin, const Balance& balance);

}  // namespace velkor::core::accounts
