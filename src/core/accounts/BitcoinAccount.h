#pragma once

// The account of a BTC-like coin over an Electrum server: native segwit keys of the coin's HD
// chain (receive chain 0, change chain 1), their balances, unspent outputs and history kept in
// the wallet's store and refreshed from the server, the fee rate, and plain payments built,
// signed and broadcast. Orvelle is this class with its own prefixes, signature-hash values, broadcast
// errors and fee (OrvelleAccount).
//
// Lives on the GUI thread, which receives the observer's signals and runs the scheduled steps;
// everything that talks to the server or the store runs as a task on the Wallet's pool. Amounts
// are smallest units; fee rates are per 1000 virtual bytes.

#include "app/utils/ThreadSafety.h"
#include "core/accounts/IAccount.h"
#include "core/bitcoin/CoinSelection.h"
#include "core/bitcoin/UtxoData.h"
#include "core/bitcoin/chain/Bytes.h"
#include "core/bitcoin/chain/Ecdsa.h"
#include "core/bitcoin/chain/SignatureHash.h"
#include "core/bitcoin/chain/Transaction.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/ScriptFunds.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/hdwallet/KeyStore.h"

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <set>

namespace velkor::core::bitcoin {
class BitcoinObserver;
}
namespace velkor::core::bitcoin::electrum {
struct BtcTransactionHistoryElement;
}
namespace velkor::core {
class AddressHistoryBuilder;
}

namespace velkor::core::accounts {

class BitcoinAccount : public IAccount {
    Q_OBJECT

public:
    using Endorsements = std::map<uint32_t, bitcoin::chain::Bytes>;
    using KeyGuards = std::vector<std::shared_ptr<hdwallet::KeyDataGuard>>;

    // What the send dialog asks for. The optional values replace the account's own fetches.
    struct SendBuildParams {
        uint256_t amount = 0;
        std::string address;
        bool subtract_fee = false;
        std::optional<Balance> balance;
        std::optional<FeeInfo> fee_info;
        std::optional<bitcoin::UtxoData> utxos;
    };
    // A signed payment ready to broadcast.
    struct TransactionData {
        bitcoin::chain::Transaction transaction;
        uint64_t fee = 0;
        uint64_t amount = 0;
        uint64_t total_amount = 0;
        // The change key, held until the payment is sent.
        KeyGuards key_guards;
    };
    struct SendBuildResult {
        bool has_error = false;
        std::string error;
        SendBuildParams params;
        bitcoin::chain::Transaction transaction;
        uint64_t fee = 0;
        uint64_t amount = 0;
        uint64_t total_amount = 0;
        KeyGuards key_guards;
        TransactionData ToTransactionData() const { return {transaction, fee, amount, total_amount, key_guards}; }
    };
    // The output filler of a build: appends the destination output for the amount; false when the
    // address does not decode.
    using OutputFiller = std::function<bool(const SendBuildParams&, uint64_t, bitcoin::chain::Transaction&)>;

    static constexpr uint64_t kBalancePeriodMs = 30000;
    static constexpr uint64_t kHistoryPeriodMs = 180000;
    static constexpr uint64_t kHistoryRetryMs = 10000;
    static constexpr uint64_t kFirstUpdateDelayMs = 1000;
    static constexpr uint64_t kAddressRetryMs = 3000;
    // Each failed address update in a row doubles the pause before the next try, up to this.
    static constexpr uint64_t kAddressRetryMaxMs = 60000;
    // The longest a look that needs the server's statuses of the used keys waits for the answers
    // to their subscriptions; past it, it asks the server what it would have read from them.
    static constexpr uint64_t kStatusWaitMs = 20000;
    // The dust limit of the account's own outputs (native segwit key hashes): change that small
    // is left to the fee. A payment's limit is its recipient's (GetDustLimit).
    static constexpr uint64_t kDustLimit = 294;
    // The human-readable parts of BTC's segwit addresses on the main and the test network.
    static constexpr const char* kMainnetHrp = "bc";
    static constexpr const char* kTestnetHrp = "tb";

    // None of the pointers is owned. The observer's signals reach the account through queued
    // connections.
    BitcoinAccount(wallet::Wallet* wallet, hdwallet::HDWalletWrapper* hdWallet, std::shared_ptr<coins::Coin> coin,
                   bitcoin::BitcoinObserver* observer, thread_pool* pool, QObject* parent = nullptr);
    // Clears the connected flag and waits until none of the account's tasks is left (tasks hold
    // this pointer).
    ~BitcoinAccount() override;

    bool IsConnected() const override { return connected.load(); }
    bool IsSynced() const override { return IsConnected(); }
    bool IsReady() const override { return IsConnected() && IsSynced() && !scanning.load(); }
    network::ICoinNetworkObserver* GetNetworkObserver() const override;
    std::future<AddressHistory> UpdateHistory() override;
    std::future<Balance> UpdateBalance() override;
    std::future<FeeInfo> UpdateNetworkFee() override;
    void RescanBlockchain() override;
    std::optional<Balance> GetLastBalance() const override;
    std::optional<FeeInfo> GetLastNetworkFee() const override;
    std::string GetAddressByKey(const hdwallet::KeyData& key) const override;
    std::optional<std::string> GetCurrentAddress() const override;
    std::future<Addresses> GetAllAddresses() override;
    void UpdateAddress() override;
    void RequestAllAddresses(QUuid uuid) override;
    std::future<std::shared_ptr<hdwallet::KeyDataGuard>> GetSwapKeyDataGuard(coins::CategoryIndexType category) override;
    std::future<std::shared_ptr<hdwallet::KeyDataGuard>> FindSwapKeyDataGuard(
        const hdwallet::DerivationPath& path) override;
    std::future<std::shared_ptr<transaction::IBuildResult>> BuildTransaction(
        std::shared_ptr<transaction::IBuildParams> params) override;
    std::future<std::shared_ptr<transaction::ISendResult>> SendTransaction(
        std::shared_ptr<transaction::IBuildResult> built) override;

    // "tb" for the test network, else "bc".
    virtual std::string GetBech32Hrp(bool testnet) const;
    std::string GetNetworkBech32Hrp() const { return GetBech32Hrp(IsTestnet()); }

    // The smallest amount the network relays in a payment to `address`: the dust limit of its
    // output type (546 for a key hash, 540 for a script hash, 294 for a witness key hash, 330 for
    // a witness script hash or taproot). Throws "unsupported address type" or "can not decode
    // destination address" for an address this account cannot pay.
    uint64_t GetDustLimit(const std::string& address) const;

    // Builds a signed payment for the send dialog; failures arrive as the future's exception.
    // Throws "empty address" or "unsupported address type" at once, before any task exists.
    virtual std::future<SendBuildResult> BuildTransactionForSend(const SendBuildParams& params);
    virtual std::future<SendBuildResult> BuildTransactionForSendP2PKH(const SendBuildParams& params);
    virtual std::future<SendBuildResult> BuildTransactionForSendP2SH(const SendBuildParams& params);
    virtual std::future<SendBuildResult> BuildTransactionForSendBech32(const SendBuildParams& params);
    virtual std::future<SendBuildResult> BuildTransactionForSendTaproot(const SendBuildParams& params);

    // Replaces the transaction's inputs by the selection's outputs (in order) and signs each; false
    // when an output cannot be spent by its key.
    virtual bool FillAndSignInputs(const bitcoin::UtxoData& selection, bitcoin::chain::Transaction& tx,
                                   Endorsements& endorsements) const;
    virtual bool FillInputs(const bitcoin::UtxoData& selection, bitcoin::chain::Transaction& tx,
                            Endorsements& endorsements) const;
    virtual bool SignInputs(const bitcoin::UtxoData& selection, bitcoin::chain::Transaction& tx,
                            Endorsements& endorsements) const;
    // Signs input `index` spending `utxo` with the entry's key (secret) and sets its witness.
    virtual bool SignInput(const bitcoin::KeyUtxos& entry, const bitcoin::BtcUtxo& utxo, uint32_t index,
                           bitcoin::chain::Transaction& tx, Endorsements& endorsements) const;
    virtual bool FillInput(const bitcoin::BtcUtxo& utxo, bitcoin::chain::Input& input) const;
    // Signature primitives with this account's sighash converters; `secret` is secret.
    virtual bitcoin::chain::Hash32 GenerateSignatureHash(const bitcoin::chain::Transaction& tx, uint32_t index,
                                                         const bitcoin::chain::Script& scriptCode, uint8_t sighashType,
                                                         bitcoin::chain::ScriptVersion version, uint64_t value) const;
    virtual bool CheckSignature(const bitcoin::chain::CompactSignature& signature, uint8_t sighashType,
                                const bitcoin::chain::Bytes& publicKey, const bitcoin::chain::Script& scriptCode,
                                const bitcoin::chain::Transaction& tx, uint32_t index,
                                bitcoin::chain::ScriptVersion version, uint64_t value) const;
    virtual bool CreateEndorsement(bitcoin::chain::Bytes& endorsement, const bitcoin::chain::Bytes& secret,
                                   const bitcoin::chain::Script& scriptCode, const bitcoin::chain::Transaction& tx,
                                   uint32_t index, uint8_t sighashType, bitcoin::chain::ScriptVersion version,
                                   uint64_t value) const;
    virtual std::optional<std::pair<uint8_t, bitcoin::chain::CompactSignature>> ParseEndorsement(
        const bitcoin::chain::Bytes& endorsement) const;
    virtual std::optional<bitcoin::chain::Bytes> EncodeEndorsement(const bitcoin::chain::CompactSignature& signature,
                                                                   uint32_t sighashType) const;
    // Whether a broadcast error text says the inputs are already spent (`inputsSpent`) or the
    // transaction is already mined (otherwise).
    virtual bool CheckBroadcastError(bool inputsSpent, const std::string& error) const;
    // Whether a broadcast error text says the network already has the transaction (in its pool
    // or mined): a send whose answer was lost and that is sent again is out all the same.
    bool IsAlreadyKnownError(const std::string& error) const;

    // Address prefix lengths compared with the hrp + "1q" / "1p" when classifying a destination.
    virtual unsigned GetBech32PrefixLength() const { return 4; }
    virtual unsigned GetTaprootPrefixLength() const { return 4; }

    // A guard on the first free key of the category (0 receive, 1 change). Throws
    // "failed to set category index" or "failed to get key data".
    std::shared_ptr<hdwallet::KeyDataGuard> GetKeyDataGuard(coins::CategoryIndexType category);
    // The Electrum script hash of a native segwit key-hash address of this network; none otherwise.
    std::optional<std::string> GetAddressScriptHash(const std::string& address) const;
    // Task: broadcasts a payment built for the send dialog; the transaction id, or the exception.
    std::future<std::string> SendTransaction(const TransactionData& data);
    // Task: GetUtxoBody.
    std::future<bitcoin::UtxoData> GetUtxo();
    // Task: the newest transaction of the script hash's history that `predicate` accepts; stops at
    // the first confirmed one older than `sinceMs`.
    std::future<std::optional<bitcoin::electrum::TransactionVerbose>> FindTransaction(
        const std::string& scriptHash, std::function<bool(const bitcoin::electrum::TransactionVerbose&)> predicate,
        std::optional<int64_t> sinceMs);
    // The key's balance: from the store while its unconfirmed part is zero (unless forced), else
    // from the server. The flag tells whether it differs from the stored one.
    std::pair<bool, Balance> GetBalance(const hdwallet::KeyData& key, bool force);
    // The key's unspent outputs, smallest first, as one entry.
    std::vector<bitcoin::KeyUtxos> GetUTXOs(const hdwallet::KeyData& key, bool force);
    // GetUTXOs of each key, in key order; the lists the store cannot serve worked out from the
    // keys' histories where the server's status confirms them, the others asked of the server all at
    // once, and stored in one write.
    std::vector<bitcoin::KeyUtxos> GetKeysUTXOs(const std::vector<hdwallet::KeyData>& keys, bool force);
    void ScheduleUpdateBalance(uint64_t ms);
    void ScheduleUpdateHistory(uint64_t ms);

Q_SIGNALS:
    void ScheduleOperation(uint64_t timeout_ms, std::function<void()> func);

protected Q_SLOTS:
    virtual void OnBitcoinObserverConnected();
    virtual void OnBitcoinObserverDisconnected();
    virtual void OnBitcoinObserverNewNotification(QByteArray data);
    void OnScheduleOperation(uint64_t timeout_ms, std::function<void()> func);

protected:
    // Empty here: Bitcoin signs with the plain sighash type.
    virtual bitcoin::chain::SighashTypeConverter GetSighashTypeConverter() const { return {}; }
    virtual bitcoin::chain::DerSighashTypeConverter GetDerSighashTypeConverter() const { return {}; }
    // The build procedure shared by every destination type, with its output filler.
    virtual std::future<SendBuildResult> BuildTransactionForSendImpl(const SendBuildParams& params, OutputFiller filler);

    std::shared_ptr<hdwallet::KeyDataGuard> FindKeyDataGuard(const hdwallet::DerivationPath& path);
    // The used keys of both chains and the current receive key, read as one consistent state.
    // `requireComplete` throws "not every key could be checked" where a key's check failed (the
    // server did not answer, the observer is not connected), since the list may then lack used keys.
    std::vector<hdwallet::KeyData> GetUsedKeysList(bool includeLocked, bool requireComplete = false);
    void SubscribeUsedKeys();
    // Subscribes the key's script hash and reads the server's answer: a status other than the
    // one known (none for a key without history) is handled like a notification. Throws "bitcoin
    // observer is not connected"; an unanswered subscription is only logged.
    void SubscribeUpdates(const hdwallet::KeyData& key);
    // SubscribeUpdates of each key, the subscriptions sent together.
    void SubscribeKeys(const std::vector<hdwallet::KeyData>& keys);
    void ScheduleUpdateAddress(uint64_t ms);
    // Schedules the next try of a failed address update, unless one is already waiting, after
    // the current back-off pause, and doubles that pause.
    void RetryUpdateAddress();
    // Throws "bitcoin observer is not connected" (or `text`) unless the observer is connected.
    void RequireConnected(const char* text = "bitcoin observer is not connected") const;
    // The fee-rate step shared with subclasses: emits, caches and logs the rate for `code`.
    FeeInfo PublishNetworkFee(const FeeInfo& fee, const char* code);
    // The work of UpdateBalance, UpdateNetworkFee and GetUtxo on the caller's thread, for tasks
    // that need their results (a task must not wait for another task of the pool).
    Balance UpdateBalanceBody();
    // The sum of the unmined outputs to `keys` whose transactions spend none of the account's
    // coins: what others have paid it and the chain has not mined yet. Asks the server.
    uint256_t UnminedIncoming(const std::vector<hdwallet::KeyData>& keys);
    // The server's fee-rate estimate for confirmation within 3 blocks.
    virtual FeeInfo UpdateNetworkFeeBody();
    // The unspent outputs of every used key that has any.
    bitcoin::UtxoData GetUtxoBody();

    std::atomic<bool> connected{false};
    bitcoin::BitcoinObserver* observer;
    std::shared_ptr<hdwallet::KeyDataGuard> key_guard GUARDED_BY(key_mutex);
    utils::Mutex key_mutex;
    // Held while a balance is summed and published, so that sums are published in the order they
    // read the store.
    utils::Mutex balance_mutex;
    // Held while a key's stored balance or unspent outputs are read, asked of the server and
    // written back, so that an answer asked for before a payment or a spend never overwrites one
    // asked for after it. Taken after the account's other locks, and no other lock is taken under it.
    utils::Mutex key_rows_mutex;
    std::optional<std::string> address GUARDED_BY(address_mutex);
    mutable utils::Mutex address_mutex;
    std::atomic<bool> balance_update_scheduled{false};
    std::atomic<bool> history_update_scheduled{false};
    // Histories asked of the server together just before a key scan, by script hash, with the time
    // they were asked; the scan's key check takes its key's (a fresh one only) instead of asking.
    utils::Mutex prefetch_mutex;
    std::map<std::string, std::pair<std::chrono::steady_clock::time_point,
                                    std::vector<bitcoin::electrum::BtcTransactionHistoryElement>>>
        prefetched_histories GUARDED_BY(prefetch_mutex);
    // The chains (0 receive, 1 change) whose histories were asked together once in this run: a
    // first sync finds most keys new; later scans find them stored and ask only a few.
    std::set<int> prefetched_chains GUARDED_BY(prefetch_mutex);
    // Held from the look at prefetched_chains to the end of the prefetch: scans that start together
    // (the subscriptions', the outputs' and a history pass's at connection) prefetch a chain once.
    utils::Mutex prefetch_run_mutex;
    // The status the server last gave of each script hash subscribed (the subscription's answer,
    // or a notification since), as the JSON text of the answer; emptied
    // when the connection goes, with the subscriptions. A history pass does not ask again for a
    // history whose stored list has this status.
    utils::Mutex status_mutex;
    std::map<std::string, std::string> statuses GUARDED_BY(status_mutex);
    // Counts the connections gone: answers to subscriptions of an earlier connection are not kept.
    uint64_t status_generation GUARDED_BY(status_mutex) = 0;
    // The status_generation whose used keys' subscriptions have all been answered (or have
    // failed): from then on `statuses` holds every status the server gave them on this connection.
    uint64_t statuses_ready GUARDED_BY(status_mutex) = std::numeric_limits<uint64_t>::max();
    std::condition_variable statuses_changed;
    // One history pass at a time: a second one started meanwhile (the periodic one and a caller's)
    // waits and then finds the transactions the first made final.
    utils::Mutex history_pass_mutex;
    // The verbose transactions being fetched right now, so that a second task waits for the
    // answer instead of asking again.
    utils::Mutex tx_fetch_mutex;
    std::map<std::string, std::shared_future<bitcoin::electrum::TransactionVerbose>> tx_fetches GUARDED_BY(tx_fetch_mutex);
    // Mined transactions the transaction searches walked past, by txid, with the height the server
    // listed them at, oldest entry first out once kScanCacheSize are held: what a transaction
    // spends and pays never changes under its id, so a swap polling its contract is not sent the
    // same transactions on every look. A transaction the server lists in the mempool, or at
    // another height, is asked again.
    static constexpr size_t kScanCacheSize = 512;
    utils::Mutex scan_cache_mutex;
    std::map<std::string, std::pair<int64_t, bitcoin::electrum::TransactionVerbose>> scan_cache
        GUARDED_BY(scan_cache_mutex);
    std::deque<std::string> scan_cache_order GUARDED_BY(scan_cache_mutex);
    // The back-off of failed address updates: one retry waits at a time, however many updates
    // failed, and a success resets the pause.
    std::atomic<bool> address_retry_scheduled{false};
    std::atomic<uint64_t> address_retry_ms{kAddressRetryMs};

private:
    enum class AddressKind { P2PKH, P2SH, Bech32, Taproot };
    struct BuildOutcome;
    // The build procedure of both entries (see BuildTransactionForSendImpl); `generic` selects the
    // generic path's rules.
    BuildOutcome BuildSend(uint64_t amount, const std::string& destination, bool subtractFee, bool generic,
                           std::optional<Balance> balance, std::optional<uint64_t> feeRate,
                           std::optional<bitcoin::UtxoData> utxos, const OutputFiller& filler);
    // The destination's type by its first characters; throws "unsupported address type".
    AddressKind ClassifyDestination(const std::string& address) const;
    OutputFiller FillerFor(AddressKind kind) const;
    std::string BroadcastTransaction(const bitcoin::chain::Transaction& tx, const KeyGuards& guards);
    // The own key an output script pays (a key-hash witness script of a derived key); none for
    // any other script.
    std::optional<hdwallet::KeyData> FindOwnKey(const bitcoin::chain::Script& script) const;
    // The address the wallet writes for an output script: a witness program in this network's
    // segwit form, a key or script hash in Base58Check; none for another script.
    std::optional<std::string> OutputAddress(const bitcoin::chain::Script& script) const;
    // The history row of a payment this account signed, as a history pass lists it once the
    // server has it: sent from the own keys it spends, to the outputs that pay no own key, for
    // their sum, not mined. None when it spends no own key's output (a swap's redeem or refund,
    // which the chain tells) or pays only own keys.
    std::optional<TxHistoryItem> SentPaymentItem(const bitcoin::chain::Transaction& tx) const;
    // Lists a payment just broadcast in the history at once (RecordSentPayment); a failure is
    // only logged.
    void RecordSent(const bitcoin::chain::Transaction& tx);
    // Asks the server which of the account's stored sent transactions not yet mined are in a
    // block, and marks those rows mined at the block's time (ConfirmSentPayments). Blocks on the
    // network; never throws.
    void ConfirmSentTransactions();
    hdwallet::KeyStore::UpdateResult UpdateKeyFunc(const hdwallet::KeyData& key);
    std::vector<std::string> GetUsedAddresses(bool includeLocked);
    std::string GetKeyScriptHash(const hdwallet::KeyData& key) const;
    // Clears `complete` (when given) if the check of a key failed.
    std::vector<hdwallet::KeyData> GetChainUsedKeys(int change, bool includeLocked, bool* complete = nullptr);
    bitcoin::electrum::TransactionVerbose FetchTransactionVerbose(const std::string& txHash, bool preferStored);
    // Before a scan of the chain at `path`: asks the histories of the keys the scan will check with
    // the server (those without a stored history that shows them used), all at once, window after
    // window until a window ends past the last used key by the scan's gap.
    void PrefetchChainHistories(const hdwallet::DerivationPath& path);
    // The prefetched history of the script hash if it is still fresh; taken out either way.
    std::optional<std::vector<bitcoin::electrum::BtcTransactionHistoryElement>> TakePrefetchedHistory(
        const std::string& scriptHash);
    // The stored history of the key when the server's last status of its script hash is that of
    // the stored list (and none of it is unconfirmed): it has not moved on and needs no asking.
    std::optional<std::vector<bitcoin::electrum::BtcTransactionHistoryElement>> UnchangedHistory(
        const std::string& scriptHash,
        const std::map<std::string, std::vector<bitcoin::electrum::BtcTransactionHistoryElement>>& stored,
        const hdwallet::KeyData& key);
    // The funds of keys worked out from their histories, by key path, each with the status of the
    // history it was worked out from.
    using KeyFunds = std::map<std::string, std::pair<std::string, bitcoin::electrum::ScriptFunds>>;
    // Waits, holding none of the account's locks, until the subscriptions of this connection's used
    // keys have been answered (at most kStatusWaitMs); false when they were not.
    bool WaitForStatuses();
    // The funds of each key whose history in `histories` (by key path) has the status the server
    // last gave of the key, worked out from that history and its transactions (fetched where the
    // store lacks them); a key for which they cannot be worked out exactly is left out.
    KeyFunds FundsFromHistories(const std::vector<hdwallet::KeyData>& keys,
                                const std::map<std::string, std::vector<bitcoin::electrum::BtcTransactionHistoryElement>>& histories);
    // FundsFromHistories of the keys from their stored histories, once the statuses are in.
    KeyFunds FundsFromStoredHistories(const std::vector<hdwallet::KeyData>& keys);
    // Whether the server's last status of the key is still `status` (read under key_rows_mutex, it
    // tells that funds worked out at that status are not older than a look since).
    bool StatusStillIs(const hdwallet::KeyData& key, const std::string& status);
    // GetBalance (key, force) of each key: what `derived` holds for a key at the server's current
    // status is taken as the server's answer, the server is asked the rest all at once. Without
    // `force`, keys without a stored balance it can trust are worked out from their stored
    // histories where they can be.
    std::vector<std::pair<bool, Balance>> GetBalances(const std::vector<hdwallet::KeyData>& keys, bool force,
                                                      KeyFunds derived = {});
    // GetKeysUTXOs with the funds `derived` taken as the server's answer for keys still at their
    // status.
    std::vector<bitcoin::KeyUtxos> GetKeysUTXOs(const std::vector<hdwallet::KeyData>& keys, bool force,
                                                KeyFunds derived);
    // Refreshes the stored balances and unspent outputs of keys whose histories moved on to
    // `histories` (by key path), from those histories where they can be worked out, the server asked
    // for the rest all at once.
    void RefreshKeys(const std::vector<hdwallet::KeyData>& keys,
                     const std::map<std::string, std::vector<bitcoin::electrum::BtcTransactionHistoryElement>>& histories);
    // The verbose transactions named, each asked of the server at most once however many tasks
    // want it at the same time, the requests sent together without waiting for each answer. A
    // stored copy serves when `preferStored` holds, and always once it is mined (a mined
    // transaction no longer changes). Fetched ones are stored. `heights` holds where a history
    // lists a transaction (below 1: the pool, whose transactions are not looked for in a block;
    // none: the height is looked up), so that its block can be proved. Throws the first error.
    std::map<std::string, bitcoin::electrum::TransactionVerbose> FetchTransactionsVerbose(
        const std::vector<std::string>& txHashes, bool preferStored, const std::map<std::string, int64_t>& heights = {});
    // Adds the rows of each transaction not yet final in the store, fetching it and, where the
    // input does not show it, the transaction an input spends (`ownScripts`: the own output
    // scripts as hex with the address shown for each).
    void UpdateHistoryTxVerbose(const std::vector<std::string>& txHashes, const std::map<std::string, int64_t>& heights,
                                const std::map<std::string, std::string>& ownScripts, AddressHistoryBuilder& builder);
    // Checks the stored key that `filter` picks with the server (it counts as used once it has
    // history) and sums the balance again when that worked.
    void RecheckKey(const std::function<bool(const hdwallet::KeyData&)>& filter);
    // What a status change of the script hash sets off (tasks, not awaited): the key it belongs to
    // is checked again, its stored balance and outputs asked of the server, the balance summed,
    // and the receive address moved on when it was that key.
    void RefreshNotifiedKey(const std::string& scriptHash);
    void RunBalanceStep();
    void RunHistoryStep();
    std::string ValueCacheKey(const char* name) const;
};

// The fee of a size at a rate per 1000 virtual bytes, as the coin selection counts it.
using bitcoin::CalculateTxFee;
// The transaction's virtual size (BIP-141 weight / 4, rounded up).
uint64_t GetTxVirtualSize(const bitcoin::chain::Transaction& tx);

}  // namespace velkor::core::accounts

Q_DECLARE_METATYPE(velkor::core::accounts::BitcoinAccount::TransactionData)
