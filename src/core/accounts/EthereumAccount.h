#pragma once

// The account of the native coin of one Ethereum-chain network: one key, one address, its
// balance, nonces and gas price from the network's node, its history from the network's
// explorer, and legacy EIP-155 transfers built, signed and broadcast through the observer. The
// ERC-20 token account derives from it. Slots run on the GUI thread; every operation that talks
// to the network runs as a task on the Wallet's pool and hands back a future.

#include "app/utils/ThreadSafety.h"
#include "core/accounts/IAccount.h"
#include "core/ethereum/aleth/TransactionBase.h"

#include <functional>
#include <mutex>

namespace velkor::core::ethereum {
class EthereumObserver;
}
namespace velkor::core::database {
class IVelkorDatabase;
}
namespace velkor::core::transaction {
class EthBuildParams;
class EthBuildResult;
}  // namespace velkor::core::transaction

namespace velkor::core::accounts {

class EthereumAccount : public IAccount {
    Q_OBJECT

public:
    using uint256_t = boost::multiprecision::uint256_t;

    // A send from the send dialog. Empty optional fields are fetched by the build and written
    // back into the result's copy, so a second build with that copy reuses them.
    struct SendBuildParams {
        uint256_t amount = 0;
        std::string address;
        bool subtract_fee = false;
        std::optional<Balance> balance;
        std::optional<FeeInfo> fee_info;
        std::optional<uint256_t> pending_nonce;
        std::optional<uint256_t> latest_nonce;
    };

    // What the send dialog broadcasts: the signed transaction and what it costs.
    struct TransactionData {
        dev::eth::TransactionBase transaction{dev::eth::TransactionDraft{}, dev::Secret(), std::nullopt};
        uint256_t fee = 0;
        uint256_t amount = 0;
        uint256_t total_amount = 0;
        std::vector<std::shared_ptr<hdwallet::KeyDataGuard>> key_guards;
    };

    // The outcome of BuildTransactionForSend; `error` holds the text when `has_error` is set.
    struct SendBuildResult : TransactionData {
        bool has_error = false;
        std::string error;
        SendBuildParams params;
        // Set with the failure kNoEtherForGas of a token transfer: the ETH the address holds,
        // below `fee`, the most the transfer's gas may cost.
        std::optional<uint256_t> fee_coin_balance;
    };

    // The failure of a token transfer whose gas costs more ETH than the address holds.
    static constexpr const char* kNoEtherForGas = "not enough ether for the network fee";

    // `observer` is not owned and may be null; the Wallet passes itself as owner and parent.
    EthereumAccount(wallet::Wallet* wallet, hdwallet::HDWalletWrapper* hdWallet, std::shared_ptr<coins::Coin> coin,
                    ethereum::EthereumObserver* observer, thread_pool* pool, QObject* parent = nullptr);
    // Waits until none of the account's tasks is queued or running.
    ~EthereumAccount() override;

    bool IsConnected() const override;
    bool IsSynced() const override;
    bool IsReady() const override;
    network::ICoinNetworkObserver* GetNetworkObserver() const override;
    // Task: the explorer's rows of the address since the highest stored block (less 50), stored
    // and announced; fails when the observer is not connected or a request fails.
    std::future<AddressHistory> UpdateHistory() override;
    // Task: UpdateBalanceBody.
    std::future<Balance> UpdateBalance() override;
    // Task: UpdateNetworkFeeBody.
    std::future<FeeInfo> UpdateNetworkFee() override;
    void RescanBlockchain() override;
    std::optional<Balance> GetLastBalance() const override;
    std::optional<FeeInfo> GetLastNetworkFee() const override;
    // "0x" and 40 lower-case hexadecimal digits of the key's address.
    std::string GetAddressByKey(const hdwallet::KeyData& key) const override;
    std::optional<std::string> GetCurrentAddress() const override;
    std::future<Addresses> GetAllAddresses() override;
    void UpdateAddress() override;
    void RequestAllAddresses(QUuid uuid) override;
    std::future<std::shared_ptr<hdwallet::KeyDataGuard>> GetSwapKeyDataGuard(
        coins::CategoryIndexType category) override;
    std::future<std::shared_ptr<hdwallet::KeyDataGuard>> FindSwapKeyDataGuard(
        const hdwallet::DerivationPath& path) override;
    // Task: a signed ETH transfer for EthBuildParams of type "send"; failures inside the result.
    std::future<std::shared_ptr<transaction::IBuildResult>> BuildTransaction(
        std::shared_ptr<transaction::IBuildParams> params) override;
    // Task: broadcasts an EthBuildResult's transaction; failures inside the EthSendResult.
    std::future<std::shared_ptr<transaction::ISendResult>> SendTransaction(
        std::shared_ptr<transaction::IBuildResult> built) override;

    // Task: the address's transaction count at "pending", cached as "NonceUnconfirmed".
    virtual std::future<uint256_t> GetNonceUnconfirmed();
    // Task: the address's transaction count at "latest", cached as "NonceConfirmed".
    virtual std::future<uint256_t> GetNonceConfirmed();
    // Whether a broadcast failure text says the nonce was already used (any letter case).
    virtual bool IsNonceTooLowError(const std::string& message) const;
    // Whether a broadcast failure text says the node has the transaction already (any letter case).
    bool IsAlreadyKnownError(const std::string& message) const;

    // Task: the ETH balance of any address at "pending", as the unconfirmed amount.
    std::future<Balance> BalanceOf(const std::string& address);
    // Task: the token balance of `holder` at the token contract, at "pending", as unconfirmed.
    std::future<Balance> BalanceOfErc20(const std::string& contract, const std::string& holder);
    // The account key of the category, on the caller's thread; throws "failed to set category
    // index" or "failed to get key data".
    std::shared_ptr<hdwallet::KeyDataGuard> GetKeyData(coins::CategoryIndexType category);

    // Task: the send dialog's ETH transfer; failures arrive as `has_error` and `error`.
    std::future<SendBuildResult> BuildTransactionForSend(const SendBuildParams& params);
    // Task: broadcasts the transaction; the value is its hash, failures arrive as exceptions. The
    // same transaction sent again (an earlier answer lost) is its hash too when the node has it.
    std::future<std::string> SendTransaction(const TransactionData& data);
    // The send dialog's gas price: the node's times 1.15, at most MaxGasPrice. Blocks on the
    // network; call from a task.
    uint256_t GetSendGasPrice();
    // Task: EstimateGasBody.
    std::future<uint256_t> EstimateGas(const std::string& to, const std::optional<std::string>& from,
                                       const std::optional<std::string>& gas,
                                       const std::optional<std::string>& gasPrice,
                                       const std::optional<std::string>& value,
                                       const std::optional<std::string>& input,
                                       const std::optional<std::string>& nonce);
    // The coin's EIP-155 chain id; throws std::invalid_argument or std::out_of_range.
    uint64_t GetChainId() const;
    // Completes sender, nonce, gas price and gas limit of a draft from the send parameters,
    // fetching and storing in them what they lack. Blocks on the network.
    dev::eth::TransactionDraft FillTransactionDraft(dev::eth::TransactionDraft draft, SendBuildParams& params);

    ethereum::EthereumObserver* GetObserver() const { return observer; }

Q_SIGNALS:
    // Carries `function` to the account's thread, to run after `delayMs`.
    void ScheduleOperation(uint64_t delayMs, std::function<void()> function);

public Q_SLOTS:
    virtual void OnEthereumObserverConnected();
    virtual void OnEthereumObserverDisconnected();
    void OnScheduleOperation(uint64_t delayMs, std::function<void()> function);

protected:
    // The work of UpdateBalance, UpdateNetworkFee and EstimateGas on the caller's thread, for
    // tasks that need their results (a task must not wait for another task of the pool).
    // The balance at "latest" (confirmed) and at "pending" (unconfirmed, the whole balance).
    virtual Balance UpdateBalanceBody();
    // The node's gas price in wei; fails with "Gas price update failed: ETH" when offline.
    virtual FeeInfo UpdateNetworkFeeBody();
    // The node's gas estimate for a call; the texts are normalised to 0x-prefixed hex.
    uint256_t EstimateGasBody(const std::string& to, const std::optional<std::string>& from,
                              const std::optional<std::string>& gas, const std::optional<std::string>& gasPrice,
                              const std::optional<std::string>& value, const std::optional<std::string>& input,
                              const std::optional<std::string>& nonce);
    // The gas a signed draft will pay for once mined: what its call uses on the pending state,
    // refunds taken off, never above its limit; the limit itself when the node cannot tell.
    // Blocks on the network.
    uint256_t PaidGasBody(const dev::eth::TransactionDraft& draft);
    // The "send" build of BuildTransaction: fills `result` or throws the failure's text.
    virtual void BuildSend(const transaction::EthBuildParams& params, transaction::EthBuildResult& result);
    // The gas price task's body: `offlineText` when the observer is not connected; `unit` ends
    // the log line.
    FeeInfo ReadNetworkFee(const std::string& offlineText, const std::string& unit);
    // A store object of the owner wallet; throws when none can be made (logged).
    std::shared_ptr<database::IVelkorDatabase> OpenDatabase() const;
    // The owner wallet's id text, the key of its cache and run state.
    std::string WalletIdText() const;
    // The cache key "Account::<coin uid>::<item>".
    std::string CacheKey(const std::string& item) const;
    // Throws `text` unless the observer is present and connected.
    void CheckObserver(const std::string& text = "ethereum observer is not connected") const;
    // The current address or std::runtime_error(`text`).
    std::string RequireAddress(const std::string& text = "invalid address") const;
    // The cached balance, counting an absent, unreadable or all-zero one as no balance.
    bool PreviousBalanceIsZero() const;
    // Reads a balance up to three times while it reads zero and the previous one was not.
    Balance ReadBalanceWithRetries(const std::function<Balance()>& read) const;
    void ScheduleUpdateBalance(uint64_t delayMs);
    void ScheduleUpdateHistory(uint64_t delayMs);
    // The closing step of a balance task started by the polling chain.
    void FinishScheduledBalanceUpdate();
    // The closing step of a history task started by the polling chain.
    void FinishScheduledHistoryUpdate(bool done);
    // First block, last block and whether the stored rows lie beyond the chain head.
    void GetMinMaxBlockHeight(uint256_t& first, uint256_t& last, bool& reset);
    // The history job shared by both accounts; `fetch` runs the family's fetch-store-convert step.
    AddressHistory RunHistoryJob(const std::function<void(const uint256_t&, const uint256_t&, const std::string&,
                                                          AddressHistory&)>& fetch);
    using RowStore = std::function<bool(database::IVelkorDatabase&)>;
    // Stores the history items (failing with `itemsFailure`), then the explorer rows (each
    // failure only logged), and announces the items when there are any. An item the store holds
    // as mined stays mined: the explorer counts a row mined only under ten blocks, while a sent
    // row is mined as soon as the node has it in a block.
    void StoreHistory(AddressHistory& history, const std::string& itemsFailure,
                      const std::vector<std::pair<RowStore, std::string>>& rows);
    // Signs the draft with the key; throws when it cannot be signed.
    dev::eth::TransactionBase Sign(const dev::eth::TransactionDraft& draft,
                                   const std::shared_ptr<hdwallet::KeyDataGuard>& guard) const;
    // Broadcasts the transaction and returns its hash; throws on failure.
    std::string Broadcast(const dev::eth::TransactionBase& transaction, std::string& raw);
    // Broadcast, where a refusal as "already known" or "nonce too low" is success when the node
    // has a transaction of this very hash; throws the refusal otherwise. Blocks on the network.
    std::string BroadcastOnce(const dev::eth::TransactionBase& transaction);
    // The history row of a transaction this account signed, as the explorer lists it once mined:
    // its ether (none at all too) sent from the own address to its recipient, or to the contract
    // it creates, not mined. Every transaction the account sends has its row, so that what it
    // costs never leaves the balance without one.
    virtual std::optional<TxHistoryItem> SentPaymentItem(const dev::eth::TransactionBase& transaction) const;
    // A row of `amount` (smallest units) sent by the transaction from the own address to
    // `counterparty`, not mined.
    TxHistoryItem SentItem(const dev::eth::TransactionBase& transaction, const uint256_t& amount,
                           const dev::Address& counterparty) const;
    // The recipient of a call; the address of the contract a creation makes.
    dev::Address CounterpartyOf(const dev::eth::TransactionBase& transaction) const;
    // Asks the node which of the account's stored sent transactions not yet mined are in a block,
    // and marks those rows mined at the block's time (ConfirmSentPayments). Blocks on the network;
    // never throws.
    void ConfirmSentTransactions();
    // A mined row of a call this account sent that carries no ether, to a swap's contract that
    // logged its redeem or refund in the call, becomes the payment the call made it: what left
    // the contract in that block, received from the contract, once the account's own balance
    // shows it arrived (less the gas). The node's receipt and balances tell it; the explorer's
    // internal transfers may fail or lag. Left as it is when the node cannot tell.
    void RestateContractPayout(TxHistoryItem& row);
    // Lists a transaction just broadcast in the history at once (RecordSentPayment) instead of at
    // the next history pass, minutes later; a failure is only logged.
    void RecordSent(const dev::eth::TransactionBase& transaction);
    // The ETH of `holder` at "latest" (confirmed) and "pending" (unconfirmed), in one request.
    // Blocks on the network.
    Balance ReadEtherBalance(const std::string& holder);
    // The larger of the counts at "pending" and "latest" of the address.
    uint256_t FetchNonce(const std::string& address, std::optional<uint256_t>* pending = nullptr,
                         std::optional<uint256_t>* latest = nullptr);

    std::atomic<bool> connected{false};
    ethereum::EthereumObserver* observer;
    std::shared_ptr<hdwallet::KeyDataGuard> key_guard GUARDED_BY(key_mutex);
    utils::Mutex key_mutex;
    std::optional<std::string> address GUARDED_BY(address_mutex);
    mutable utils::Mutex address_mutex;
    std::atomic<bool> balance_update_scheduled{false};
    std::atomic<bool> history_update_scheduled{false};

private:
    void UpdateHistoryEth(const uint256_t& first, const uint256_t& last, const std::string& address,
                          AddressHistory& history);
};

}  // namespace velkor::core::accounts

Q_DECLARE_METATYPE(velkor::core::accounts::EthereumAccount::TransactionData)
