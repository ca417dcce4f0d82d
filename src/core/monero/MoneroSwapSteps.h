#pragma once

// The Monero steps both kinds of Monero swap take on the coins locked at the swap's shared
// address: checking the lock through a view-only wallet of that address, and sweeping the shared
// wallet with the full spend key once one side holds it. Every step waits on the swap wallet's
// futures, so it runs on a worker thread, never on the thread the Monero observer lives on.
// A check that has to be repeated (the lock not yet there or not deep enough, nothing unlocked to
// sweep yet) leaves the shared wallet open in the swaps' wallet-rpc: loading a wallet costs the
// process its keys, its cache and a new connection to the node, a refresh of an open one only
// the new blocks. A step done with the wallet closes it.

#include "core/accounts/Balance.h"
#include "core/identity/WalletId.h"
#include "core/monero/MoneroWalletRpcServer.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::monero {

class MoneroObserver;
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
        // The wait for each call of the step to the swaps' wallet-rpc.
        int64_t timeout_ms = MoneroWalletRpcServer::kCallWaitMs;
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

    // The standard address of the shared wallet on the main network (regtest too) or the test
    // network, from its public spend and view keys (64 hex digits each, Monero's byte order);
    // empty when a key is not 32 bytes of hex. Each side forms it from the agreed keys itself, so
    // an address the peer names is never what decides where the coins are.
    static std::string SharedAddress(const std::string& public_spend_key, const std::string& public_view_key,
                                     bool testnet);

    // Opens the wallet made under `shared.name` (or finds it left open by an earlier check of the
    // same swap) and brings it up to the chain's tip; it stays open for the next check. A wallet
    // found open whose refresh fails (the wallet-rpc restarted, or someone closed it) is opened
    // again. Throws std::runtime_error when it cannot be opened or refreshed; it is then not
    // left open.
    static void OpenShared(MoneroWallet& wallet, const SharedWallet& shared);

    // Makes (or finds) the view-only wallet `shared`, opens and refreshes it, and reads what the
    // transaction `txid` paid to the shared address itself (a subaddress of it does not count).
    // A transaction the wallet-rpc says it does not know is NotFound, as is a text that is not a
    // transaction id. The wallet stays open after NotFound and Unconfirmed, which are checked
    // again; after any other verdict or a failure it is closed with `wallet`. Throws
    // std::runtime_error when the wallet cannot be made, opened or refreshed, or a request gets
    // no answer.
    static LockStatus CheckLock(MoneroWallet& wallet, const SharedWallet& shared, const std::string& txid,
                                const uint256_t& amount, uint64_t min_confirmations);

    // One transaction of a sweep of the shared wallet, built but not yet published: its id and
    // the metadata from which it is published, both to be kept before it leaves.
    struct PreparedSweep {
        std::string txid;
        std::string metadata;

        bool operator==(const PreparedSweep& other) const = default;
    };

    // Builds, without publishing them, the transactions that sweep every unlocked coin of the
    // shared address to `destination` with the full wallet made from the view key and
    // `spend_key`, in the order they are to be published, once the coins the swap's own lock
    // `lock_txid` paid there are spendable: the lock is then always among what is swept, however
    // many other coins the address holds, spendable or still locked (those are for a later pass,
    // see FindLeftover). Coins that do not fit into one transaction take several, and every one
    // of them must be kept and published: the coins of one left out stay at the shared address.
    // Refuses (std::runtime_error "spend key does not match the shared address", nothing made) a
    // spend key whose public form is not the address's spend key. `shared.name` must not be that
    // of a view-only wallet made earlier, which a restore would find and reuse. Throws
    // std::runtime_error when `lock_txid` is no transaction id, the wallet cannot be made, opened
    // or refreshed, the wallet sees no coin of the lock yet or one of them still locked, or
    // nothing could be built. Leaves the wallet open, for the publication that follows or for the
    // next try; RelaySweep closes it (with `wallet`) whether it publishes or fails.
    static std::vector<PreparedSweep> PrepareSweep(MoneroWallet& wallet, const SharedWallet& shared,
                                                   const std::string& spend_key, const std::string& destination,
                                                   const std::string& lock_txid);
    // A later pass of the sweep, once the swap's own lock is swept: builds, as PrepareSweep does,
    // the transactions that sweep every coin spendable now, without regard to any lock. Throws
    // as PrepareSweep.
    static std::vector<PreparedSweep> PrepareLaterSweep(MoneroWallet& wallet, const SharedWallet& shared,
                                                        const std::string& spend_key, const std::string& destination);

    // What the shared wallet still holds of the coins that reached it before the swap's own sweep
    // was found deep enough, to be swept by a later pass.
    enum class Leftover {
        // Nothing of them is left unspent, or the wait for them is over: the sweeping is done.
        None,
        // Some are left, none of them spendable yet: look again later.
        Locked,
        // Some can be spent now: PrepareLaterSweep sweeps them (and what else is spendable).
        Spendable,
    };
    // How many blocks after the block that holds it a coin is waited for and swept at most: a
    // coin unlocks 10 blocks after its block, a mined one 60, and a later pass then has a few
    // looks and its sweeps' confirmations to take it. A coin still locked after that is
    // time-locked by its payer, one still unspent could not pay its own sweep: neither is waited
    // for, since anyone can pay the shared address and no payment of theirs may hold the swap's
    // end.
    static constexpr uint64_t kLeftoverWaitBlocks = 100;
    // Opens the full shared wallet as PrepareSweep does and reads the coins that reached it
    // below `up_to_height` (a wallet height) and are not spent, each until its wait is over.
    // When `up_to_height` is not set, it becomes the wallet's height now, which the caller keeps
    // for every later look: a payment that arrives after it is swept only along with those coins,
    // never waited for, so that payments that keep coming cannot hold the swap's end. Throws as
    // PrepareSweep.
    static Leftover FindLeftover(MoneroWallet& wallet, const SharedWallet& shared, const std::string& spend_key,
                                 std::optional<uint64_t>& up_to_height);

    // Publishes every transaction of the prepared sweep, in order, through the same full wallet
    // and returns their ids. One published before (a restart part of the way through) goes out
    // again as the same transaction, or is found sent already, never as a second sweep. Refuses
    // and throws as PrepareSweep, and throws when a transaction is refused that the wallet has
    // not sent; the ones before it are out then, and a later call publishes the rest.
    static std::vector<std::string> RelaySweep(MoneroWallet& wallet, const SharedWallet& shared,
                                               const std::string& spend_key, const std::vector<PreparedSweep>& sweep);
    // PrepareSweep and RelaySweep at once, for a caller with nothing to keep in between.
    static std::vector<std::string> Sweep(MoneroWallet& wallet, const SharedWallet& shared, const std::string& spend_key,
                                          const std::string& destination, const std::string& lock_txid);

    // Closes the shared wallet `name` when a check left it open in the swaps' wallet-rpc of main
    // wallet `id`, so that its files can go: a wallet still open there would be written back to
    // its files the next time the process stores it. True when it is not left open (any more);
    // false while another swap holds the swaps' wallet and it cannot be closed now.
    static bool CloseKept(const WalletId& id, MoneroObserver* observer, const std::string& name);

    // A prepared sweep as a swap record keeps it: an array of {"txid", "metadata"} objects.
    static nlohmann::json SweepToJson(const std::vector<PreparedSweep>& sweep);
    // The sweep a record kept: the array SweepToJson wrote, or the bare metadata text of a
    // one-transaction sweep kept before sweeps of several were kept (its id is `first_txid`).
    // Throws std::runtime_error for anything else, or a kept transaction that is not whole.
    static std::vector<PreparedSweep> SweepFromJson(const nlohmann::json& kept, const std::string& first_txid);
};

}  // namespace velkor::core::monero
