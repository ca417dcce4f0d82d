#pragma once

// The XMR account. It keeps no spendable keys of its own: it drives the wallet "main" inside the
// "main" monero-wallet-rpc process through the "main" Monero observer. That wallet is restored
// from the wallet's seed (the spend key is the HD key of m/44'/128'/0'/0/0 reduced to an ed25519
// scalar), and the HD wallet's Monero keys map onto its subaddresses. Every network operation is
// a task on the Wallet's pool; follow-up work is scheduled back onto the GUI thread, never slept
// on inside a task.

#include "app/utils/ThreadSafety.h"
#include "core/accounts/IAccount.h"
#include "core/hdwallet/KeyStore.h"
#include "core/monero/rpcserver/GetTransfersResponse.h"
#include "core/monero/rpcserver/SweepAllParams.h"
#include "core/monero/rpcserver/SweepAllResponse.h"
#include "core/monero/rpcserver/TransferParams.h"
#include "core/monero/rpcserver/TransferResponse.h"

#include <nlohmann/json_fwd.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace velkor::core {
class AddressHistoryBuilder;
}
namespace velkor::core::monero {
class MoneroObserver;
}
namespace velkor::core::database {
class IVelkorDatabase;
}
namespace velkor::core::hdwallet {
struct KeyRequest;
}

namespace velkor::core::accounts {

class MoneroAccount : public IAccount {
    Q_OBJECT

public:
    struct DaemonInfo {
        uint64_t height = 0;
        uint64_t earliest_height = 0;
    };

    struct SendBuildParams {
        bool sweep_all = false;
        uint256_t amount = 0;
        std::string address;
        std::optional<Balance> balance;
        std::optional<FeeInfo> fee_info;
    };

    // A payment built and signed but not published: the responses hold the id and metadata of
    // each of its transactions (one for a transfer, one or more for a sweep), which the send
    // relays; the parameters are those of the build.
    struct TransactionData {
        bool is_sweep = false;
        uint256_t fee = 0;
        uint256_t amount = 0;
        uint256_t total_amount = 0;
        std::optional<monero::rpcserver::TransferParams> transfer_params;
        std::optional<monero::rpcserver::TransferResponse> transfer_response;
        std::optional<monero::rpcserver::SweepAllParams> sweep_params;
        std::optional<monero::rpcserver::SweepAllResponse> sweep_response;
    };

    struct SendBuildResult {
        bool error = false;
        std::string error_text;
        SendBuildParams params;
        TransactionData data;
    };

    // The Wallet's account factory passes the Wallet (owner and parent), the coin's key holder,
    // the coin, the "main" observer and the Wallet's pool. Sends nothing.
    MoneroAccount(wallet::Wallet* owner, hdwallet::HDWalletWrapper* hd_wallet, std::shared_ptr<coins::Coin> coin,
                  monero::MoneroObserver* observer, thread_pool* pool, QObject* parent = nullptr);
    // Stores and closes the wallet (answers not awaited), then waits for the account's tasks.
    ~MoneroAccount() override;

    bool IsConnected() const override;
    // The wallet has scanned up to the daemon's height; false on any failure. Blocks its caller
    // up to 15 s: call it from a worker thread.
    bool IsSynced() const override;
    bool IsReady() const override;
    network::ICoinNetworkObserver* GetNetworkObserver() const override;
    std::future<AddressHistory> UpdateHistory() override;
    std::future<Balance> UpdateBalance() override;
    std::future<FeeInfo> UpdateNetworkFee() override;
    void RescanBlockchain() override;
    std::optional<Balance> GetLastBalance() const override;
    std::optional<FeeInfo> GetLastNetworkFee() const override;
    // The subaddress stored for the key's path; empty when none is stored yet.
    std::string GetAddressByKey(const hdwallet::KeyData& key) const override;
    std::optional<std::string> GetCurrentAddress() const override;
    std::future<Addresses> GetAllAddresses() override;
    void UpdateAddress() override;
    void RequestAllAddresses(QUuid uuid) override;
    std::future<std::shared_ptr<hdwallet::KeyDataGuard>> GetSwapKeyDataGuard(
        coins::CategoryIndexType category) override;
    std::future<std::shared_ptr<hdwallet::KeyDataGuard>> FindSwapKeyDataGuard(
        const hdwallet::DerivationPath& path) override;
    std::future<std::shared_ptr<transaction::IBuildResult>> BuildTransaction(
        std::shared_ptr<transaction::IBuildParams> params) override;
    std::future<std::shared_ptr<transaction::ISendResult>> SendTransaction(
        std::shared_ptr<transaction::IBuildResult> built) override;

    // Task: the daemon's current height.
    std::future<uint64_t> GetNodeBlockHeight();
    // Task: builds and signs a transfer or a sweep without publishing it.
    std::future<SendBuildResult> BuildTransactionForSend(const SendBuildParams& params);
    // Task: publishes the transactions of a build, from their metadata; the id of the first, or the
    // error as exception. Sent again, it publishes the same transactions (a relay that failed but
    // left one with the wallet counts as done), never new ones; data without the build's ids and
    // metadata is refused ("no prepared transaction to send"). A failure after a transaction was
    // handed to the wallet that does not show it stayed in (no answer, a lost or malformed one, a
    // time-out, the wallet's "Failed to commit tx.") begins with kOutcomeUnknown: it may be out.
    std::future<std::string> SendTransaction(const TransactionData& data);
    // The start of a send's error text when the payment may have gone out although it failed.
    static constexpr char kOutcomeUnknown[] = "outcome unknown";
    // Task: publishes the transaction a build made without relaying it, given by that build's
    // "tx_metadata"; its id, or std::runtime_error with the failure's text. Publishing the same
    // metadata again sends the same transaction (the same inputs), never a second payment.
    std::future<std::string> RelayTransaction(const std::string& metadata);
    // Task: the main wallet's record of transaction `txid` (the "transfer" object), or null JSON
    // when the wallet knows no such transaction; a request without an answer is std::runtime_error.
    std::future<nlohmann::json> FindTransfer(const std::string& txid);

    // The password of the account's wallet: Base64 of SHA3-256 applied ten times to the HD root
    // key (secret; kept in memory only).
    std::string GetWalletPassword();
    // The password of a swap's wallet named `name` (secret; not kept).
    std::string GetSwapWalletPassword(const std::string& name);
    // Stores a fetched history, adds it to `builder` and announces it when it holds items.
    void UpdateHistoryXmr(const monero::rpcserver::GetTransfersResponse& transfers, AddressHistoryBuilder& builder);
    // The height the next history fetch starts at: below the lowest stored transfer with fewer
    // than 10 confirmations, else the highest stored height, else 0.
    std::optional<uint64_t> GetMinMaxBlockHeight(const std::shared_ptr<database::IVelkorDatabase>& database) const;

    // The fee of a transfer from the wallet-rpc's size and weight estimate and the daemon's fee
    // estimate: the rate per started kilobyte of the size before the daemon's fee fork (or when it
    // reports none), else the rate times the weight rounded up to the quantization mask. Throws
    // std::runtime_error "invalid tx fee and size" or "invalid fee estimate" for a reply of the
    // wrong shape, a status other than "OK" or a mask of 0.
    static uint256_t FeeFromEstimates(const nlohmann::json& size_and_weight, const nlohmann::json& fees,
                                      const DaemonInfo& daemon);

    // Delays and time-outs of the lifecycle in milliseconds, for tests on short chains.
    struct Timings {
        uint64_t retry_ms = 3000;
        uint64_t balance_period_ms = 15000;
        uint64_t history_period_ms = 180000;
        uint64_t history_retry_ms = 10000;
        uint64_t daemon_poll_ms = 300000;
        uint64_t store_retry_ms = 60000;
        uint64_t auto_refresh_period_s = 10;  // how often the wallet-rpc takes in new blocks itself
    };
    void SetTimings(const Timings& timings) { timings_ = timings; }
    // The restore and refresh start height: the Monero server entry's "restore-height" when the
    // configuration has one (a private chain starts at 0), else 2250000 on the test network and
    // 3109737 on the main network.
    uint64_t GetRestoreHeight() const { return restore_height_; }
    // The lowest height a swap wallet is restored from: the Monero server entry's
    // "swap-restore-height" when the configuration has one, else kSwapRestoreHeight.
    uint64_t GetSwapRestoreHeight() const { return swap_restore_height_; }
    static constexpr uint64_t kSwapRestoreHeight = 2000000;

Q_SIGNALS:
    void ScheduleOperation(uint64_t timeout_ms, std::function<void()> func);

private Q_SLOTS:
    void OnMoneroObserverConnected();
    void OnMoneroObserverDisconnected();
    void OnScheduleOperation(uint64_t timeout_ms, std::function<void()> func);

private:
    void CheckConnected() const;

    // Lifecycle (on the pool).
    std::future<bool> OpenWallet(int64_t timeout_ms);
    std::future<bool> RestoreWallet(int64_t timeout_ms);
    std::future<bool> StoreWallet(int64_t timeout_ms);
    std::future<bool> RefreshWallet(int64_t timeout_ms);
    std::future<bool> AutoRefreshWallet(int64_t timeout_ms);
    std::future<bool> RescanWallet(int64_t timeout_ms);
    std::future<bool> RescanSpent(int64_t timeout_ms);
    std::future<bool> GetDaemonInfo();
    // The bodies run on the caller's thread, for tasks that need their results (a task must not
    // wait for another task of the pool).
    bool OpenWalletBody(int64_t timeout_ms);
    bool RestoreWalletBody(int64_t timeout_ms);
    bool CloseWalletBody(int64_t timeout_ms);
    bool StoreWalletBody(int64_t timeout_ms);
    bool RefreshWalletBody(int64_t timeout_ms);
    bool RescanWalletBody(int64_t timeout_ms);
    bool RescanSpentBody(int64_t timeout_ms);
    void RescanBlockchainBody();
    void UpdateWallet();
    // The keys file of the account's wallet in the wallet-rpc's folder.
    QString WalletFilePath() const;

    // Schedules (on the GUI thread).
    void Schedule(uint64_t delay_ms, std::function<void()> func);
    void ScheduleOpenWallet(uint64_t delay_ms);
    void ScheduleRestoreWallet(uint64_t delay_ms);
    void ScheduleStoreWallet(uint64_t delay_ms);
    void ScheduleAutoRefreshWallet(uint64_t delay_ms);
    void ScheduleGetDaemonInfo(uint64_t delay_ms);
    void ScheduleUpdateAddress(uint64_t delay_ms);
    void ScheduleUpdateBalance(uint64_t delay_ms);
    void ScheduleUpdateHistory(uint64_t delay_ms);
    void ScheduleUpdateWallet(uint64_t delay_ms);

    // Data (on the pool).
    Balance UpdateBalanceBody();
    AddressHistory UpdateHistoryBody();
    FeeInfo UpdateNetworkFeeBody();
    void UpdateAddressBody();
    Addresses CollectAllAddresses();

    // Keys.
    std::shared_ptr<hdwallet::KeyDataGuard> GetKeyDataGuard(coins::CategoryIndexType category);
    std::shared_ptr<hdwallet::KeyDataGuard> FindKeyDataGuard(const hdwallet::DerivationPath& path);
    std::vector<hdwallet::KeyData> GetUsedKeysList(bool include_locked);
    void UpdateAllKeys();
    hdwallet::KeyStore::UpdateResult UpdateKeyFunc(const hdwallet::KeyData& key,
                                                   const std::optional<nlohmann::json>& addresses);
    std::optional<std::string> GetMoneroPublicAddresByKey(const hdwallet::KeyData& key) const;

    // Building and sending.
    SendBuildResult BuildForSendBody(const SendBuildParams& params);
    // The wallet's build of a transfer of `amount`, or of a sweep of every unlocked output; the
    // caller has checked the amount.
    TransactionData BuildWithWallet(const SendBuildParams& params, uint64_t amount);
    std::string SendBody(const TransactionData& data);
    // The history rows of a relayed transfer or sweep, one per transaction, as a history pass
    // lists them: sent from the account's address to the destinations, for the amount they get
    // (the fee apart), not mined.
    AddressHistory SentPaymentItems(const TransactionData& data) const;
    // One such row: `amount` atomic units of transaction `txid` to `to`.
    TxHistoryItem SentRow(const std::string& txid, uint64_t amount, std::vector<std::string> to) const;
    // Lists a transaction relayed from a build made elsewhere (a swap's lock) at once, from the
    // wallet's own record of it; left to the next history pass when the record cannot be read.
    void RecordRelayed(const std::string& txid);
    // Has the wallet-rpc store the wallet after a payment went out; a failure is logged only.
    void StoreSentPayment();
    // The id and metadata of each transaction of a build, in the order they are published; throws
    // "no prepared transaction to send" when the build holds none or one is not whole.
    static std::vector<std::pair<std::string, std::string>> PreparedTransactions(const TransactionData& data);
    // Relays the transaction of `metadata` through the wallet; its id, or std::runtime_error.
    std::string RelayBody(const std::string& metadata);
    // RelayBody with the request's own velkor::core::Error, whose code tells a wallet's answer from
    // none.
    std::string RelayRequest(const std::string& metadata);
    // The wallet's record of `txid`, null JSON when it has none; std::runtime_error without answer.
    nlohmann::json FindTransferBody(const std::string& txid);
    // The ids (lower case) of the transactions in the node's pool; std::runtime_error without
    // answer.
    std::set<std::string> NodePoolHashes();
    // Keeps the rows of a send whose outcome is unknown (SentPaymentItems), in the store, so that
    // the payment is listed with its recipients once it shows (ListUnsureSends), also after a
    // restart; the wallet itself has no record of a transaction whose relay got no answer.
    void RememberUnsureSend(const TransactionData& data);
    // Lists each remembered send the node's pool holds or the wallet has found in a block, with
    // the recipients of its own record. It forgets one once it has left the pool for a block, or
    // a day after it was sent when it never showed. Blocks on the node and the wallet; never
    // throws.
    void ListUnsureSends();
    // A remembered send: what it took from the wallet (amount and fee, in atomic units) and the
    // key images of the outputs it spent.
    struct UnsureSend {
        uint64_t spent = 0;
        std::vector<std::string> key_images;
    };
    // The remembered sends the node's pool holds and the wallet process does not know as its own,
    // by transaction id in lower case. Empty when there is none, or when the node or the wallet
    // does not answer. Blocks on both while the store holds such a send; never throws.
    std::map<std::string, UnsureSend> UnsureSendsInPool();
    // Asks the wallet which of the account's stored sent transfers not yet mined have a height,
    // and marks those rows mined at their time (ConfirmSentPayments). Blocks on the wallet
    // process; never throws.
    void ConfirmSentTransfers();
    std::shared_ptr<transaction::IBuildResult> BuildTransactionBody(
        const std::shared_ptr<transaction::IBuildParams>& params);
    std::shared_ptr<transaction::ISendResult> SendTransactionBody(
        const std::shared_ptr<transaction::IBuildResult>& built);

    std::atomic<bool> connected_{false};
    monero::MoneroObserver* observer_;
    std::shared_ptr<hdwallet::KeyDataGuard> address_key_guard_ GUARDED_BY(address_key_mutex_);
    utils::Mutex address_key_mutex_;
    std::optional<std::string> current_address_ GUARDED_BY(current_address_mutex_);
    mutable utils::Mutex current_address_mutex_;
    const std::string wallet_name_ = "main";
    const std::string seed_language_ = "English";
    std::optional<std::string> wallet_password_ GUARDED_BY(wallet_password_mutex_);
    utils::Mutex wallet_password_mutex_;
    mutable std::map<std::string, std::string> address_cache_ GUARDED_BY(address_cache_mutex_);
    mutable utils::Mutex address_cache_mutex_;
    std::optional<DaemonInfo> daemon_info_ GUARDED_BY(daemon_info_mutex_);
    mutable utils::Mutex daemon_info_mutex_;
    // Held while the stored list of sends of unknown outcome is read and written back.
    utils::Mutex unsure_sends_mutex_;
    std::atomic<bool> balance_update_pending_{false};
    std::atomic<bool> history_update_pending_{false};
    Timings timings_;
    uint64_t restore_height_ = 0;
    uint64_t swap_restore_height_ = kSwapRestoreHeight;
};

}  // namespace velkor::core::accounts
