#pragma once

// The interface every coin account implements (Bitcoin, Orvelle, Ethereum, each ERC-20 token,
// Monero). The Wallet builds one account per coin and owns it; the user interface and the swap
// workers use the accounts only through this interface.
//
// Operations that touch the network or the database run as tasks on the Wallet's thread pool and
// hand back futures: a task's exception travels in its future. The slots that return nothing
// discard their future, so their failures show only in the logs. Signals are emitted from the
// pool's threads and reach widgets through queued connections.

#include "app/utils/TaskGroup.h"
#include "app/utils/ThreadSafety.h"
#include "core/AddressHistory.h"
#include "core/accounts/Balance.h"
#include "core/accounts/FeeInfo.h"
#include "core/coins/CoinEnums.h"

#include <QObject>
#include <QUuid>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>


namespace velkor::core::wallet {
class Wallet;
class IWalletContext;
}  // namespace velkor::core::wallet
namespace velkor::core::coins {
struct Coin;
}
namespace velkor::core::hdwallet {
class HDWalletWrapper;
class KeyData;
class KeyDataGuard;
class DerivationPath;
}  // namespace velkor::core::hdwallet
namespace velkor::core::network {
class ICoinNetworkObserver;
class INetworkService;
}  // namespace velkor::core::network
namespace velkor::core::transaction {
class IBuildParams;
class IBuildResult;
class ISendResult;
}  // namespace velkor::core::transaction

namespace velkor::core::accounts {

class IAccount : public QObject {
    Q_OBJECT

public:
    // The addresses of an account, as ResponseAllAddresses carries them.
    using Addresses = std::vector<std::string>;

    // None of the pointers is owned; `coin` is shared. The parent is the Wallet.
    IAccount(wallet::Wallet* wallet, hdwallet::HDWalletWrapper* hdWallet, std::shared_ptr<coins::Coin> coin,
             thread_pool* pool, QObject* parent = nullptr);
    ~IAccount() override;

    // The account's coin; set at construction, never changed.
    const std::shared_ptr<coins::Coin>& GetCoin() const { return coin; }
    // The Wallet that created the account (its asset table, database, wallet id).
    wallet::Wallet* GetWallet() const { return wallet; }

    // True when the coin's derivation coin type is the BIP-44 testnet type (1).
    virtual bool IsTestnet() const;
    // The connected flag: set when the observer reports Connected, cleared on Disconnected.
    virtual bool IsConnected() const = 0;
    // Whether the account's view of the chain is current (IsConnected when there is no notion of it).
    virtual bool IsSynced() const = 0;
    // IsConnected and IsSynced and not rescanning.
    virtual bool IsReady() const = 0;
    // The account's observer, or null when it has none.
    virtual network::ICoinNetworkObserver* GetNetworkObserver() const = 0;
    // Task: fetches and stores the history; emits HistoryUpdated when it found new items.
    virtual std::future<AddressHistory> UpdateHistory() = 0;
    // Task: the balance over all used keys; emits BalanceUpdated and caches it.
    virtual std::future<Balance> UpdateBalance() = 0;
    // Task: the current fee rate; emits NetworkFeeUpdated and caches it.
    virtual std::future<FeeInfo> UpdateNetworkFee() = 0;
    // The scanning flag: true while a rescan runs.
    virtual bool IsScanningBlockchain() const;
    // Starts a task that drops the stored chain data and reloads it; a second call while one runs
    // has no effect. The task emits ScanningBlockchainStateChanged true first and false last.
    virtual void RescanBlockchain() = 0;
    // The cached balance; none when nothing is cached or the value does not convert.
    virtual std::optional<Balance> GetLastBalance() const = 0;
    // The cached fee rate; none when nothing is cached or the value does not convert.
    virtual std::optional<FeeInfo> GetLastNetworkFee() const = 0;
    // The address of a derived key in the coin's own form; throws on a key of another scheme.
    virtual std::string GetAddressByKey(const hdwallet::KeyData& key) const = 0;
    // The current receive address; none (or empty) while the account has none.
    virtual std::optional<std::string> GetCurrentAddress() const = 0;
    // Task: the addresses of the account's used keys.
    virtual std::future<Addresses> GetAllAddresses() = 0;
    // Starts a task that chooses the current receive address and ends with AddressUpdated.
    virtual void UpdateAddress() = 0;
    // Starts a task that emits ResponseAllAddresses with `uuid` and GetAllAddresses' list; emits
    // nothing when the collection fails.
    virtual void RequestAllAddresses(QUuid uuid) = 0;
    // Task: a guard on a free key of the category, saved as locked for a swap; empty pointer when
    // the record cannot be saved.
    virtual std::future<std::shared_ptr<hdwallet::KeyDataGuard>> GetSwapKeyDataGuard(
        coins::CategoryIndexType category) = 0;
    // Task: a guard on the already derived key at `path` (a swap resumed after a restart).
    virtual std::future<std::shared_ptr<hdwallet::KeyDataGuard>> FindSwapKeyDataGuard(
        const hdwallet::DerivationPath& path) = 0;
    // Task: builds and signs a transaction; failures are reported inside the result.
    virtual std::future<std::shared_ptr<transaction::IBuildResult>> BuildTransaction(
        std::shared_ptr<transaction::IBuildParams> params) = 0;
    // Task: broadcasts a built transaction; failures are reported inside the result.
    virtual std::future<std::shared_ptr<transaction::ISendResult>> SendTransaction(
        std::shared_ptr<transaction::IBuildResult> built) = 0;

    // Whether the account last reached its server: empty before the first report, so an
    // account still making its first connection is told apart from one that failed.
    std::optional<bool> GetConnectionState() const;
    // Why the account cannot reach its server (the latest failure reported); empty while
    // connected or before any failure.
    std::string GetConnectionProblem() const;

Q_SIGNALS:
    // The account reached its server (true), or lost it or failed to reach it (false); emitted
    // once per change of the state or, while not connected, of the reason, from any thread.
    void ConnectionStateChanged(bool connected);
    // A new current receive address has been chosen.
    void AddressUpdated(std::string address);
    // An UpdateBalance task has computed the balance.
    void BalanceUpdated(velkor::core::Balance balance);
    // An UpdateHistory task found history items, the account recorded a payment it has just
    // sent (RecordSentPayment), or it found sent ones mined (ConfirmSentPayments).
    void HistoryUpdated(velkor::core::AddressHistory history);
    // An UpdateNetworkFee task obtained a fee rate.
    void NetworkFeeUpdated(velkor::core::FeeInfo fee_info);
    // The answer to RequestAllAddresses(uuid).
    void ResponseAllAddresses(QUuid uuid, velkor::core::accounts::IAccount::Addresses addresses);
    // True when a rescan starts, false when it ends.
    void ScanningBlockchainStateChanged(bool is_scanning);

protected:
    // Records whether the account reaches its server. A change emits ConnectionStateChanged; a
    // loss is logged once at warning level with its reason (`reason` here or in a later report
    // while still offline), and not again until the account has been connected in between,
    // however often the failure repeats. Any thread.
    void ReportConnection(bool connected, const std::string& reason = std::string());
    // Reports the connection of an account that is connected exactly while `service` is:
    // its connects, its losses and, while not connected, its error notifications (the reason).
    void FollowConnection(network::INetworkService* service);

    // Hands the history the rows of a payment this account has just broadcast, so that the user
    // sees it at once rather than at the next history pass, minutes later: each row is stored
    // unless the store holds its transaction already (a pass found it first, perhaps mined), and
    // the stored ones are announced by HistoryUpdated. Any thread; never throws, since the
    // payment is out whatever becomes of its rows.
    void RecordSentPayment(const AddressHistory& sent);
    // The block time (seconds) of each transaction of `rows` that is mined by now, by hash; a
    // transaction not yet mined is left out. Throws when the chain cannot be asked.
    using MinedTimes = std::function<std::map<std::string, int64_t>(const std::vector<TxHistoryItem>& rows)>;
    // Marks the stored rows of this account's transactions, sent or received, that are not yet
    // mined as mined, at their block's time, for those that `mined` finds in a block, and
    // announces them by HistoryUpdated: a row turns mined once its account learns of a block or
    // of a balance change, rather than at the next history pass, minutes later, and a received
    // row stored before its block is never left marked unmined. `restate`, when given, may
    // correct a mined row from the chain before it is stored (what a contract call moved). Any
    // thread; never throws.
    using RestateRow = std::function<void(TxHistoryItem& row)>;
    void ConfirmSentPayments(const MinedTimes& mined, const RestateRow& restate = {});
    // Runs `check` (the account's ConfirmSentPayments) as a task on the pool, unless one is queued
    // and not yet started: a burst of notifications asks the chain once, not once each.
    void QueueSentPaymentsCheck(std::function<void()> check);
    // Starts a history pass (UpdateHistory) on the pool, unless one asked this way has not yet
    // started: a balance that moved means a transaction came or went, and its row is listed now
    // rather than at the next periodic pass, minutes later.
    void QueueHistoryPass();
    // What the account uses of `wallet` (store, wallet id, settings); null without a wallet.
    wallet::IWalletContext* WalletContext() const;

    wallet::Wallet* wallet;
    hdwallet::HDWalletWrapper* hd_wallet;
    std::shared_ptr<coins::Coin> coin;
    thread_pool* pool;
    // This account's tasks on `pool`: the destructor waits for these, not for the whole pool. A
    // task never waits for another task of the pool (with every worker waiting, none would be
    // left to run what they wait for): it calls the work of the other operation directly.
    utils::TaskGroup tasks{pool};
    std::atomic<bool> scanning{false};
    // Held while the account's stored history rows are read and written back, by the confirmation
    // of sent rows and by a history pass that keeps what the confirmation found.
    utils::Mutex history_rows_mutex;

private:
    mutable utils::Mutex connection_mutex_;
    std::optional<bool> connection_state_ GUARDED_BY(connection_mutex_);
    std::string connection_problem_ GUARDED_BY(connection_mutex_);
    // The current loss of the connection has been logged.
    bool loss_logged_ GUARDED_BY(connection_mutex_) = false;
    // A QueueSentPaymentsCheck task waits to start.
    std::atomic<bool> sent_check_queued_{false};
    // A QueueHistoryPass task waits to start.
    std::atomic<bool> history_pass_queued_{false};
};

// Registers Balance, FeeInfo, AddressHistory and IAccount::Addresses as Qt metatypes under their
// qualified names, so they cross threads in queued signals; safe to call more than once.
void RegisterAccountMetaTypes();

}  // namespace velkor::core::accounts

Q_DECLARE_METATYPE(velkor::core::accounts::IAccount::Addresses)
