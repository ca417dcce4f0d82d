#pragma once

// The Monero steps both kinds of Monero swap take on the coins locked at the swap's shared
// address: checking the lock through a view-only wallet of that address, and sweeping the shared
// wallet with the full spend key once one side holds it. Every step waits on the swap wallet's
// futures, so it runs on a worker thread, never on the thread the Monero observer lives on.

#include "core/accounts/Balance.h"

#include <cstdint>
#include <string>

namespace velkor::core::monero {

class MoneroWallet;

class MoneroSwapSteps {
public:
    // The shared wallet of one swap as the "swaps" wallet-rpc keeps it. The view key is the full
    // private view key of the shared address; it and the password are secrets.
    struct SharedWallet {
        std::string name;
        std::string password;
        std::string address;
        std::string view_key;
        uint64_t restore_height = 0;
        int64_t timeout_ms = 60000;
    };

    enum class LockCheck {
        // Paid to the shared address, the agreed amount, spendable at once and deep enough.
        Confirmed,
        // As Confirmed but with fewer confirmations than asked for (0 while in the pool).
        Unconfirmed,
        // The view-only wallet sees no payment of this transaction to the shared address.
        NotFound,
        // It pays the shared address another amount than agreed.
        WrongAmount,
        // It pays the shared address with an unlock time, so it could not be swept when due.
        TimeLocked,
    };

    struct LockStatus {
        LockCheck check = LockCheck::NotFound;
        uint64_t confirmations = 0;
        uint256_t amount = 0;
    };

    // True when the public form of the private spend key (64 hex digits, Monero's byte order)
    // equals the public spend key inside the standard address; false for a key or address that
    // does not parse.
    static bool SpendKeyMatchesAddress(const std::string& address, const std::string& spend_key);

    // Makes (or finds) the view-only wallet `shared`, opens and refreshes it, and reads what the
    // transaction `txid` paid to the shared address itself (a subaddress of it does not count).
    // A transaction the wallet-rpc says it does not know is NotFound, as is a text that is not a
    // transaction id. Throws std::runtime_error when the wallet cannot be made, opened or
    // refreshed, or a request gets no answer.
    static LockStatus CheckLock(MoneroWallet& wallet, const SharedWallet& shared, const std::string& txid,
                                const uint256_t& amount, uint64_t min_confirmations);

    // Sweeps every unlocked coin of the shared address to `destination` with the full wallet
    // made from the view key and `spend_key`, and returns the sweeping transaction's id. Refuses
    // (std::runtime_error "spend key does not match the shared address", nothing made) a spend
    // key whose public form is not the address's spend key. `shared.name` must not be that of a
    // view-only wallet made earlier, which a restore would find and reuse. Throws
    // std::runtime_error when the wallet cannot be made, opened or refreshed, or nothing is swept.
    static std::string Sweep(MoneroWallet& wallet, const SharedWallet& shared, const std::string& spend_key,
                             const std::string& destination);
};

}  // namespace velkor::core::monero
