#pragma once

// The temporary wallet of one swap, kept in the "swaps" wallet-rpc process: made from an address
// and its keys (full or view-only), opened, refreshed, read, swept and closed through JSON-RPC.
// That process holds one wallet at a time, so at most one MoneroWallet exists per main wallet at
// any moment (the swap-wallet lock, held from construction to destruction). Every operation runs
// on the object's own pool and hands back a future at once; a negative time-out means 10000 ms.
// A wallet opened with OpenKept stays open in that process after the object goes, so that the
// next check of the same swap reads it without loading it again. Each object holds the process
// (MoneroObserver::HoldRpcServer) while it lives: a process that runs on demand is started for it,
// and its operations wait for that start.

#include "app/utils/ThreadPool.h"
#include "core/accounts/Balance.h"
#include "core/identity/WalletId.h"
#include "core/monero/rpcserver/GetTransfersResponse.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkor::core::monero {

class MoneroObserver;

class MoneroWallet {
public:
    // `observer` (the "swaps" observer, not owned) may be null: every operation then fails with
    // "monero observer is not connected". Throws std::runtime_error("monero wallet is locked")
    // while another MoneroWallet of the same main wallet exists.
    MoneroWallet(const WalletId& id, MoneroObserver* observer, unsigned thread_count);
    // Waits for every queued operation, closes the wallet (its answer ignored) unless OpenKept left
    // it open, then releases the lock. The wallet's files stay.
    ~MoneroWallet();
    MoneroWallet(const MoneroWallet&) = delete;
    MoneroWallet& operator=(const MoneroWallet&) = delete;

    // True when the wallet-rpc answers with a result object.
    std::future<bool> Open(const std::string& name, const std::string& password, int64_t timeout_ms);
    std::future<bool> Close(int64_t timeout_ms);
    // As Open, but true at once, without a request, when an earlier OpenKept of this main wallet
    // left `name` open, or when a restore for this main wallet has just made `name` (the process
    // holds a wallet it makes open); a wallet opened so stays open after this object goes. Open, Close
    // and another restore end that, as does ForgetKept. The caller must see a wallet-rpc that no
    // longer has it open (restarted, or closed by someone else) fail its next request, and then
    // ForgetKept and open it again.
    std::future<bool> OpenKept(const std::string& name, const std::string& password, int64_t timeout_ms);
    // Whether `name` is the wallet an OpenKept of this main wallet left open, as far as this
    // program knows.
    bool IsKeptOpen(const std::string& name) const;
    static bool IsKeptOpen(const WalletId& id, const std::string& name);
    // Forgets the wallet OpenKept left open: the next OpenKept opens it again, and the destructor
    // closes it. Call it with no operation of this object running.
    void ForgetKept();
    // The same for the main wallet `id` when no MoneroWallet of it exists: its process ended, and
    // with it every open wallet.
    static void ForgetKept(const WalletId& id);
    // True when the wallet was generated, or exists already ("Wallet already exists."); false for
    // any other answer. Keys and password are secrets.
    std::future<bool> RestoreFromKeys(const std::string& name, const std::string& password, const std::string& address,
                                      const std::string& view_key, const std::string& spend_key,
                                      uint64_t restore_height, int64_t timeout_ms);
    std::future<bool> RestoreFromKeysViewOnly(const std::string& name, const std::string& password,
                                              const std::string& address, const std::string& view_key,
                                              uint64_t restore_height, int64_t timeout_ms);
    std::future<bool> AutoRefreshWallet(bool enable, uint64_t period, int64_t timeout_ms);
    // True when the answer holds "blocks_fetched" and "received_money".
    std::future<bool> RefreshWallet(uint64_t start_height, int64_t timeout_ms);
    // Unlocked amount first, the still locked rest second; "invalid balance" for a malformed answer.
    std::future<Balance> GetBalance(int64_t timeout_ms);
    std::future<rpcserver::GetTransfersResponse> GetTransfers(bool in, bool out, bool pending, bool failed, bool pool,
                                                              const std::optional<uint64_t>& min_height,
                                                              const std::optional<uint64_t>& max_height,
                                                              int64_t timeout_ms);
    std::future<nlohmann::json> GetTransferByTxid(const std::string& txid, int64_t timeout_ms);
    // Every output the wallet received, spent or not, as the "transfers" entries of
    // "incoming_transfers" ("amount", "spent", "tx_hash", "block_height", "unlocked"); an empty
    // array when it received none. "invalid incoming transfers" for a malformed answer.
    std::future<nlohmann::json> GetIncomingTransfers(int64_t timeout_ms);
    // The number of blocks the wallet has read (its height); "invalid wallet height" for a
    // malformed answer.
    std::future<uint64_t> GetHeight(int64_t timeout_ms);
    // Sweeps every unlocked output to `address`; the id of the first sweeping transaction, or
    // "failed to broadcast tx" when none was made.
    std::future<std::string> SwapAll(const std::string& address, int64_t timeout_ms);
    // Builds, without publishing them, the transactions that sweep every unlocked output to
    // `address` (more than one when the outputs do not fit into one transaction): the id of each
    // and its metadata, from which RelayTransaction publishes it, in the wallet's order; "failed
    // to build tx" when none was made.
    std::future<std::vector<std::pair<std::string, std::string>>> SweepAllUnrelayed(const std::string& address,
                                                                                    int64_t timeout_ms);
    // Publishes a transaction built without relaying, given by its metadata; its id. Publishing the
    // same metadata again sends the same transaction.
    std::future<std::string> RelayTransaction(const std::string& metadata, int64_t timeout_ms);

    // The height a swap wallet is restored from: the funding side's reported chain height (the
    // swap's "fund-node-block-height", used only when it is a JSON number) less 10 blocks, when
    // that lies above `floor` (the account's GetSwapRestoreHeight); else `floor`.
    static uint64_t RestoreHeightFor(const nlohmann::json& fund_node_block_height, uint64_t floor);
    // The same, held below this side's own reading of the chain's height taken before the peer
    // could lock (`own_node_block_height`, a JSON number; anything else when none was taken) with
    // the same back-off: a peer that names a height above its lock cannot move the wallet's start
    // past the coins. Without an own reading it is the height above.
    static uint64_t RestoreHeightFor(const nlohmann::json& fund_node_block_height,
                                     const nlohmann::json& own_node_block_height, uint64_t floor);
    // Whether a MoneroWallet of that main wallet exists now.
    static bool IsWalletLocked(const WalletId& id);
    // Whether `name` is one the swaps give their wallets: a swap id of 32 letters and digits, or
    // a UUID in lower case without braces. No such name leaves the wallet folder or is the main
    // wallet's.
    static bool IsSwapWalletName(const std::string& name);
    // Deletes the swap wallet's three files ("<name>", "<name>.keys", "<name>.address.txt") in the
    // main wallet's Monero wallet folder; true when none is left. Refuses (false, nothing deleted)
    // a name that IsSwapWalletName refuses, so no other file can be reached.
    static bool RemoveWalletFiles(const WalletId& id, const std::string& name, bool testnet);

private:
    // Runs `body` on the pool behind the connection check.
    template <typename F>
    auto Submit(F&& body);
    void CheckConnected() const;
    // Restored (the implementation's), forgetting the kept wallet unless the wallet existed; a
    // wallet `name` made now is the one an OpenKept of it finds open.
    bool RestoredKeepingTrack(const std::string& name, const std::function<nlohmann::json()>& send,
                              const char* success);

    WalletId id_;
    MoneroObserver* observer_;
    std::unique_ptr<thread_pool> pool_;
    std::unique_ptr<std::unique_lock<std::mutex>, std::function<void(std::unique_lock<std::mutex>*)>> lock_holder_;
};

}  // namespace velkor::core::monero
