#include "core/accounts/BitcoinAccount.h"

#include "app/utils/DecimalToInteger.h"
#include "app/utils/Log.h"
#include "app/utils/ValueCache.h"
#include "app/utils/WalletRunState.h"
#include "app/wallet/Wallet.h"
#include "core/Error.h"
#include "core/accounts/AddressHistoryBuilder.h"
#include "core/accounts/FailureText.h"
#include "core/bitcoin/chain/Endorsement.h"
#include "core/bitcoin/chain/OutPoint.h"
#include "core/bitcoin/chain/PaymentAddress.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/electrum/BtcBalance.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/RequestBalanceMessage.h"
#include "core/bitcoin/electrum/RequestEstimateFeeMessage.h"
#include "core/bitcoin/electrum/RequestHistoryMessage.h"
#include "core/bitcoin/electrum/RequestTransactionVerboseMessage.h"
#include "core/bitcoin/electrum/RequestUnspentMessage.h"
#include "core/bitcoin/electrum/ScriptHash.h"
#include "core/bitcoin/electrum/SendTransactionMessage.h"
#include "core/bitcoin/electrum/TransactionVerboseWithInputs.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/hdwallet/AddressState.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletState.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/hdwallet/KeyRequest.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"
#include "core/transaction/BtcSendResult.h"

#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace velkor::core::accounts {

namespace {

using bitcoin::BtcUtxo;
using bitcoin::KeyUtxos;
using bitcoin::UtxoData;
using bitcoin::UtxoType;
using bitcoin::chain::Bytes;
using bitcoin::chain::Script;
using bitcoin::chain::Transaction;
using bitcoin::electrum::BtcTransactionHistoryElement;
using bitcoin::electrum::TransactionVerbose;
using hdwallet::KeyData;
using hdwallet::KeyRequest;
using hdwallet::KeyStore;

constexpr int kAccounts = log::Accounts;
constexpr int kDatabase = log::Database;
constexpr int kBuildAttempts = 1000;
constexpr int kZeroBalanceAsks = 3;

Balance ToBalance(const bitcoin::electrum::BtcBalance& balance) {
    return Balance{balance.confirmed, balance.unconfirmed};
}

bitcoin::electrum::BtcBalance ToBtcBalance(const Balance& balance) {
    return bitcoin::electrum::BtcBalance{balance.confirmed, balance.unconfirmed};
}

bool IsZero(const Balance& balance) {
    return balance.confirmed == 0 && balance.unconfirmed == 0;
}

// confirmed + unconfirmed, signed.
int256_t BalanceSum(const Balance& balance) {
    return int256_t(balance.confirmed) + balance.unconfirmed;
}

// Runs `onExit` when the scope ends, also by an exception.
template <typename F>
struct ScopeExit {
    F onExit;
    ~ScopeExit() { onExit(); }
};
template <typename F>
ScopeExit(F) -> ScopeExit<F>;

uint256_t OutputsSum(const UtxoData& data) {
    uint256_t sum = 0;
    for (const auto& entry : data) {
        for (const auto& utxo : entry.utxos) {
            sum += uint256_t(std::max<int64_t>(utxo.value, 0));
        }
    }
    return sum;
}

bool SameHistory(const std::vector<BtcTransactionHistoryElement>& a,
                 const std::vector<BtcTransactionHistoryElement>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].tx_hash != b[i].tx_hash || a[i].height != b[i].height) {
            return false;
        }
    }
    return true;
}

}  // namespace

// What the build procedure hands to either entry's result.
struct BitcoinAccount::BuildOutcome {
    Transaction transaction;
    uint64_t fee = 0;
    uint64_t amount = 0;
    KeyGuards key_guards;
};

BitcoinAccount::BitcoinAccount(wallet::Wallet* wallet, hdwallet::HDWalletWrapper* hdWallet,
                               std::shared_ptr<coins::Coin> coin, bitcoin::BitcoinObserver* observer,
                               thread_pool* pool, QObject* parent)
    : IAccount(wallet, hdWallet, std::move(coin), pool, parent), observer(observer) {
    qRegisterMetaType<TransactionData>("velkor::core::accounts::BitcoinAccount::TransactionData");
    qRegisterMetaType<uint64_t>("uint64_t");
    qRegisterMetaType<std::function<void()>>("std::function<void()>");
    if (observer != nullptr) {
        connect(observer, &network::INetworkService::Connected, this, &BitcoinAccount::OnBitcoinObserverConnected,
                Qt::QueuedConnection);
        connect(observer, &network::INetworkService::Disconnected, this,
                &BitcoinAccount::OnBitcoinObserverDisconnected, Qt::QueuedConnection);
        connect(observer, &bitcoin::BitcoinObserver::NewNotification, this,
                &BitcoinAccount::OnBitcoinObserverNewNotification, Qt::QueuedConnection);
    }
    connect(this, &BitcoinAccount::ScheduleOperation, this, &BitcoinAccount::OnScheduleOperation,
            Qt::QueuedConnection);
}

BitcoinAccount::~BitcoinAccount() {
    connected.exchange(false);
    if (pool != nullptr) {
        pool->wait_for_tasks();
    }
    address.reset();
    key_guard.reset();
}

network::ICoinNetworkObserver* BitcoinAccount::GetNetworkObserver() const {
    return observer;
}

void BitcoinAccount::OnScheduleOperation(uint64_t timeout_ms, std::function<void()> func) {
    QTimer::singleShot(static_cast<int>(std::min<uint64_t>(timeout_ms, std::numeric_limits<int>::max())), this,
                       std::move(func));
}

void BitcoinAccount::RequireConnected(const char* text) const {
    if (observer == nullptr || !connected.load()) {
        throw std::runtime_error(text);
    }
}

std::string BitcoinAccount::ValueCacheKey(const char* name) const {
    return utils::ValueCache::NormalizeKey("Account::" + coin->coin_uid + "::" + name + "::");
}

// ---- connection ----------------------------------------------------------------------------

void BitcoinAccount::OnBitcoinObserverConnected() {
    connected.exchange(true);
    pool->submit([this] { SubscribeUsedKeys(); });
    GetUtxo();
    ScheduleUpdateAddress(kFirstUpdateDelayMs);
    ScheduleUpdateBalance(kFirstUpdateDelayMs);
    ScheduleUpdateHistory(kFirstUpdateDelayMs);
}

void BitcoinAccount::OnBitcoinObserverDisconnected() {
    connected.exchange(false);
}

// ---- keys and addresses --------------------------------------------------------------------

std::string BitcoinAccount::GetBech32Hrp(bool testnet) const {
    return testnet ? "tb" : "bc";
}

std::string BitcoinAccount::GetAddressByKey(const KeyData& key) const {
    const Script script = Script::PayToWitnessPublicKeyHash(key.public_key);
    const auto program = script.GetWitnessProgram();
    if (!program) {
        return std::string();
    }
    return bitcoin::chain::EncodeSegwitAddress(GetNetworkBech32Hrp(), 0, program->program);
}

std::string BitcoinAccount::GetKeyScriptHash(const KeyData& key) const {
    return bitcoin::electrum::ScriptHashOf(Script::PayToWitnessPublicKeyHash(key.public_key));
}

std::optional<std::string> BitcoinAccount::GetAddressScriptHash(const std::string& text) const {
    const auto program = bitcoin::chain::DecodeSegwitAddress(GetNetworkBech32Hrp(), text);
    if (!program || program->version != 0 || program->program.size() != 20) {
        return std::nullopt;
    }
    return bitcoin::electrum::ScriptHashOf(Script::PayToWitness(0, program->program));
}

std::optional<std::string> BitcoinAccount::GetCurrentAddress() const {
    std::lock_guard lock(address_mutex);
    if (!address || address->empty()) {
        return std::nullopt;
    }
    return address;
}

KeyStore::UpdateResult BitcoinAccount::UpdateKeyFunc(const KeyData& key) {
    const KeyStore::UpdateResult failure{false, false, false, false};
    try {
        const auto database = wallet->GetDatabase();
        if (!database) {
            VLOG_ERROR(kDatabase) << "Error creating database instance";
            return failure;
        }
        std::optional<std::vector<BtcTransactionHistoryElement>> stored;
        if (!database->GetBtcTxHistory(coin->coin_uid, key.path, stored)) {
            VLOG_ERROR(kAccounts) << "Failed to get BTC tx history";
            stored.reset();
        }
        if (stored && !stored->empty()) {
            return {true, true, true, false};
        }
        if (observer == nullptr || !connected.load()) {
            return failure;
        }
        const auto history =
            observer->SendRequestWithTimeout<bitcoin::electrum::RequestHistoryMessage>(GetKeyScriptHash(key));
        if (stored && !history.empty()) {
            // The key was known without history and has been paid since: what the store holds of
            // its balance and outputs is out of date. Refreshed before the history is stored, so
            // that a failure here is retried on the next check.
            GetBalance(key, true);
            GetUTXOs(key, true);
        }
        if (!database->AddOrUpdateBtcTxHistory(coin->coin_uid, key.path, history)) {
            VLOG_ERROR(kAccounts) << "Failed to add or update BTC tx history";
        }
        const bool used = !history.empty();
        return {true, used, used, false};
    } catch (const Error& e) {
        VLOG_WARN(kAccounts) << "Key update failed: " << e.message;
    } catch (const std::exception& e) {
        VLOG_WARN(kAccounts) << "Key update failed: " << e.what();
    } catch (...) {
        VLOG_WARN(kAccounts) << "Key update failed: unknown exception";
    }
    return failure;
}

std::vector<KeyData> BitcoinAccount::GetChainUsedKeys(int change, bool includeLocked, bool* complete) {
    hdwallet::DerivationPath path = coin->GetDerivationPath();
    if (!path.SetChange(change)) {
        throw std::runtime_error(change == 0 ? "failed to set category index" : "failed to set change index");
    }
    // A key that cannot be checked while it is created ends the scan with no keys at all; one
    // that cannot be re-checked keeps what was known of it.
    const auto update = [this, complete](const KeyData& key) {
        const KeyStore::UpdateResult result = UpdateKeyFunc(key);
        if (!result.ok && complete != nullptr) {
            *complete = false;
        }
        return result;
    };
    KeyRequest request;
    request.SetPath(path).SetCoin(coin).SetIncludeLocked(includeLocked).SetUpdateFunc(update);
    auto lock = hd_wallet->Lock();
    return lock->GetCoinUsedKeys(request);
}

std::vector<KeyData> BitcoinAccount::GetUsedKeysList(bool includeLocked, bool requireComplete) {
    // Held over the scan as well: the receive address cannot move on between the scan and the look
    // at the current key, so a key just paid is either still the current one or already marked
    // used, and never missing from the list.
    std::lock_guard lock(key_mutex);
    bool complete = true;
    std::vector<KeyData> keys = GetChainUsedKeys(0, includeLocked, &complete);
    std::vector<KeyData> change = GetChainUsedKeys(1, includeLocked, &complete);
    if (requireComplete && !complete) {
        throw std::runtime_error("not every key could be checked");
    }
    keys.insert(keys.end(), change.begin(), change.end());
    if (key_guard && key_guard->GetKeyData()) {
        const KeyData& current = *key_guard->GetKeyData();
        const bool listed =
            std::any_of(keys.begin(), keys.end(), [&](const KeyData& key) { return key.path == current.path; });
        if (!listed) {
            keys.push_back(current);
        }
    }
    return keys;
}

std::vector<std::string> BitcoinAccount::GetUsedAddresses(bool includeLocked) {
    std::vector<std::string> addresses;
    for (const auto& key : GetUsedKeysList(includeLocked)) {
        addresses.push_back(GetAddressByKey(key));
    }
    return addresses;
}

std::shared_ptr<hdwallet::KeyDataGuard> BitcoinAccount::GetKeyDataGuard(coins::CategoryIndexType category) {
    hdwallet::DerivationPath path = coin->GetDerivationPath();
    if (!path.SetChange(static_cast<int32_t>(category))) {
        throw std::runtime_error("failed to set category index");
    }
    KeyRequest request;
    request.SetPath(path).SetCoin(coin).SetPersistLock(false).SetUpdateFunc(
        [this](const KeyData& key) { return UpdateKeyFunc(key); });
    std::shared_ptr<hdwallet::KeyDataGuard> guard;
    {
        auto lock = hd_wallet->Lock();
        guard = lock->GetCoinKeyDataGuard(request);
    }
    if (!guard) {
        throw std::runtime_error("failed to get key data");
    }
    return guard;
}

std::shared_ptr<hdwallet::KeyDataGuard> BitcoinAccount::FindKeyDataGuard(const hdwallet::DerivationPath& path) {
    KeyRequest request;
    request.SetPath(path).SetCoin(coin).SetUpdateFunc([this](const KeyData& key) { return UpdateKeyFunc(key); });
    std::shared_ptr<hdwallet::KeyDataGuard> guard;
    {
        auto lock = hd_wallet->Lock();
        guard = lock->FindCoinKeyDataGuard(request);
    }
    if (!guard) {
        throw std::runtime_error("failed to find key data");
    }
    return guard;
}

std::future<std::shared_ptr<hdwallet::KeyDataGuard>> BitcoinAccount::GetSwapKeyDataGuard(
    coins::CategoryIndexType category) {
    return pool->submit([this, category]() -> std::shared_ptr<hdwallet::KeyDataGuard> {
        auto guard = GetKeyDataGuard(category);
        const KeyData key = *guard->GetKeyData();
        pool->submit([this, key] { SubscribeUpdates(key); });
        hdwallet::AddressState state(*guard);
        state.SetSwapLocked(true);
        hdwallet::HDWalletState states(wallet->GetDatabaseSettings());
        if (!states.SaveState(coin->coin_uid, state)) {
            return nullptr;
        }
        guard->SetUnlockOnRelease(false);
        guard->SetRemoveStateOnRelease(false);
        return guard;
    });
}

std::future<std::shared_ptr<hdwallet::KeyDataGuard>> BitcoinAccount::FindSwapKeyDataGuard(
    const hdwallet::DerivationPath& path) {
    return pool->submit([this, path]() -> std::shared_ptr<hdwallet::KeyDataGuard> {
        auto guard = FindKeyDataGuard(path);
        if (guard) {
            const KeyData key = *guard->GetKeyData();
            pool->submit([this, key] { SubscribeUpdates(key); });
        }
        return guard;
    });
}

void BitcoinAccount::ScheduleUpdateAddress(uint64_t ms) {
    Q_EMIT ScheduleOperation(ms, [this] { UpdateAddress(); });
}

void BitcoinAccount::UpdateAddress() {
    pool->submit([this] {
        try {
            std::unique_lock keyLock(key_mutex);
            {
                std::lock_guard lock(address_mutex);
                address.reset();
            }
            // The release unlocks the old key and marks it for a re-check, so a key that was paid
            // meanwhile counts as used in the next scan and the address moves on.
            key_guard.reset();
            key_guard = GetKeyDataGuard(coins::CategoryIndexType::Receive);
            const KeyData key = *key_guard->GetKeyData();
            pool->submit([this, key] { SubscribeUpdates(key); });
            const std::string text = GetAddressByKey(key);
            {
                std::lock_guard lock(address_mutex);
                address = text;
            }
            keyLock.unlock();
            if (text.empty()) {
                ScheduleUpdateAddress(kAddressRetryMs);
                return;
            }
            UpdateBalance();
            Q_EMIT AddressUpdated(text);
        } catch (const std::exception& e) {
            VLOG_WARN(kAccounts) << "Address update failed: " << e.what();
            ScheduleUpdateAddress(kAddressRetryMs);
        }
    });
}

std::future<IAccount::Addresses> BitcoinAccount::GetAllAddresses() {
    return pool->submit([this] { return GetUsedAddresses(false); });
}

void BitcoinAccount::RequestAllAddresses(QUuid uuid) {
    pool->submit([this, uuid] { Q_EMIT ResponseAllAddresses(uuid, GetUsedAddresses(false)); });
}

void BitcoinAccount::SubscribeUsedKeys() {
    RequireConnected();
    for (const auto& key : GetUsedKeysList(true)) {
        if (utils::WalletRunState::IsStopping(wallet->GetWalletId().text)) {
            return;
        }
        observer->SubscribeScriptHash(GetKeyScriptHash(key));
    }
}

void BitcoinAccount::SubscribeUpdates(const KeyData& key) {
    RequireConnected();
    observer->SubscribeScriptHash(GetKeyScriptHash(key));
}

// ---- balance, outputs, fee, history --------------------------------------------------------

std::pair<bool, Balance> BitcoinAccount::GetBalance(const KeyData& key, bool force) {
    RequireConnected();
    const auto database = wallet->GetDatabase();
    if (!database) {
        VLOG_ERROR(kDatabase) << "Failed to get an instance of the database class";
        throw std::runtime_error("Failed to get an instance of the database class");
    }
    const std::lock_guard rowLock(key_rows_mutex);
    std::optional<bitcoin::electrum::BtcBalance> storedRow;
    if (!database->GetBtcBalance(coin->coin_uid, key.path, storedRow)) {
        VLOG_ERROR(kDatabase) << "Failed to get BTC balance";
        storedRow.reset();
    }
    std::optional<Balance> stored;
    if (storedRow) {
        stored = ToBalance(*storedRow);
    }
    if (!force && stored && stored->unconfirmed == 0) {
        return {false, *stored};
    }
    const std::string scriptHash = GetKeyScriptHash(key);
    Balance answer;
    // A server that has just restarted may answer zero for a moment; a stored non-zero balance is
    // only given up after repeated zero answers.
    for (int ask = 1;; ++ask) {
        answer = ToBalance(observer->SendRequestWithTimeout<bitcoin::electrum::RequestBalanceMessage>(scriptHash));
        if (!(stored && !IsZero(*stored) && IsZero(answer)) || ask >= kZeroBalanceAsks) {
            break;
        }
    }
    if (stored && *stored == answer) {
        return {false, answer};
    }
    if (!database->AddOrUpdateBtcBalance(coin->coin_uid, key.path, ToBtcBalance(answer))) {
        VLOG_ERROR(kDatabase) << "Failed to add update BTC balance";
    }
    return {true, answer};
}

void BitcoinAccount::ScheduleUpdateBalance(uint64_t ms) {
    Q_EMIT ScheduleOperation(ms, [this] { RunBalanceStep(); });
}

void BitcoinAccount::RunBalanceStep() {
    if (balance_update_scheduled.exchange(true)) {
        return;
    }
    UpdateBalance();
}

void BitcoinAccount::ScheduleUpdateHistory(uint64_t ms) {
    Q_EMIT ScheduleOperation(ms, [this] { RunHistoryStep(); });
}

void BitcoinAccount::RunHistoryStep() {
    if (history_update_scheduled.exchange(true)) {
        return;
    }
    UpdateHistory();
}

std::future<Balance> BitcoinAccount::UpdateBalance() {
    return pool->submit([this] {
        const ScopeExit closing{[this] {
            if (balance_update_scheduled.exchange(false)) {
                ScheduleUpdateBalance(kBalancePeriodMs);
            }
        }};
        // One sum at a time, each published before the next begins: a sum that read the store
        // before a payment was recorded is never published after one that counts it. A sum that
        // cannot look at every used key is not published at all.
        std::lock_guard sumLock(balance_mutex);
        Balance total;
        bool changed = false;
        for (const auto& key : GetUsedKeysList(true, true)) {
            const auto [keyChanged, balance] = GetBalance(key, false);
            total += balance;
            changed = changed || keyChanged;
        }
        if (changed) {
            UpdateAddress();
        }
        // Cached first, so that a listener that reads the last balance on the signal sees this one.
        utils::ValueCache::Set(wallet->GetWalletId().text, QVariant::fromValue(total), ValueCacheKey("Balance"));
        Q_EMIT BalanceUpdated(total);
        return total;
    });
}

std::optional<Balance> BitcoinAccount::GetLastBalance() const {
    const QVariant value = utils::ValueCache::Get(wallet->GetWalletId().text, ValueCacheKey("Balance"));
    if (!value.isValid() || !value.canConvert<Balance>()) {
        return std::nullopt;
    }
    return value.value<Balance>();
}

std::optional<FeeInfo> BitcoinAccount::GetLastNetworkFee() const {
    const QVariant value = utils::ValueCache::Get(wallet->GetWalletId().text, ValueCacheKey("NetworkFee"));
    if (!value.isValid() || !value.canConvert<FeeInfo>()) {
        return std::nullopt;
    }
    return value.value<FeeInfo>();
}

std::vector<KeyUtxos> BitcoinAccount::GetUTXOs(const KeyData& key, bool force) {
    RequireConnected();
    const auto database = wallet->GetDatabase();
    if (!database) {
        VLOG_ERROR(kDatabase) << "Failed to get an instance of the database class";
        throw std::runtime_error("Failed to get an instance of the database class");
    }
    const std::lock_guard rowLock(key_rows_mutex);
    if (!force) {
        std::optional<bitcoin::electrum::BtcBalance> balance;
        if (!database->GetBtcBalance(coin->coin_uid, key.path, balance)) {
            VLOG_ERROR(kDatabase) << "Failed to get BTC balance";
            balance.reset();
        }
        if (balance && balance->unconfirmed == 0) {
            std::optional<UtxoData> stored;
            if (!database->GetBtcUtxos(coin->coin_uid, key.path, stored)) {
                VLOG_ERROR(kDatabase) << "Failed to get BTC UTXOs";
                stored.reset();
            }
            // Outputs that do not add up to the stored balance are an older list whose refresh
            // failed after the balance was refreshed: they are asked again, never spent.
            if (stored && OutputsSum(*stored) == balance->confirmed) {
                for (auto& entry : *stored) {
                    entry.key = key;
                }
                return *stored;
            }
        }
    }
    const auto unspent =
        observer->SendRequestWithTimeout<bitcoin::electrum::RequestUnspentMessage>(GetKeyScriptHash(key));
    KeyUtxos result;
    result.key = key;
    for (const auto& element : unspent) {
        const TransactionVerbose tx = FetchTransactionVerbose(element.tx_hash, true);
        if (element.tx_pos < 0 || static_cast<size_t>(element.tx_pos) >= tx.vout.size()) {
            throw std::out_of_range("unspent output index out of range");
        }
        const auto& output = tx.vout[static_cast<size_t>(element.tx_pos)];
        result.utxos.push_back(BtcUtxo{element.tx_pos, element.value, element.tx_hash, element.height,
                                       bitcoin::ParseUtxoType(output.scriptPubKey.type)});
    }
    std::stable_sort(result.utxos.begin(), result.utxos.end(),
                     [](const BtcUtxo& a, const BtcUtxo& b) { return a.value < b.value; });
    std::vector<KeyUtxos> list{result};
    if (!database->AddOrUpdateBtcUtxos(coin->coin_uid, list)) {
        VLOG_ERROR(kDatabase) << "Failed to add update BTC UTXOs";
    }
    return list;
}

std::future<UtxoData> BitcoinAccount::GetUtxo() {
    return pool->submit([this] {
        UtxoData data;
        for (const auto& key : GetUsedKeysList(true)) {
            auto entries = GetUTXOs(key, false);
            data.insert(data.end(), entries.begin(), entries.end());
        }
        bitcoin::RemoveEmptyKeyUtxos(data);
        return data;
    });
}

TransactionVerbose BitcoinAccount::FetchTransactionVerbose(const std::string& txHash, bool preferStored) {
    const auto database = wallet->GetDatabase();
    if (preferStored && database) {
        std::optional<TransactionVerbose> stored;
        if (!database->GetBtcTxVerbose(coin->coin_uid, txHash, stored)) {
            VLOG_ERROR(kDatabase) << "Failed to get BTC tx verbose";
            stored.reset();
        }
        if (stored) {
            return *stored;
        }
    }
    TransactionVerbose tx =
        observer->SendRequestWithTimeout<bitcoin::electrum::RequestTransactionVerboseMessage>(txHash);
    if (database && !database->AddOrUpdateBtcTxVerbose(coin->coin_uid, tx)) {
        VLOG_ERROR(kDatabase) << "Failed to add update BTC tx verbose";
    }
    return tx;
}

FeeInfo BitcoinAccount::PublishNetworkFee(const FeeInfo& fee, const char* code) {
    VLOG_VERBOSE(kAccounts) << "Estimate fee: " << fee.ToString() << " " << code;
    Q_EMIT NetworkFeeUpdated(fee);
    utils::ValueCache::Set(wallet->GetWalletId().text, QVariant::fromValue(fee), ValueCacheKey("NetworkFee"));
    return fee;
}

std::future<FeeInfo> BitcoinAccount::UpdateNetworkFee() {
    return pool->submit([this] {
        RequireConnected("Fee price update failed for BTC: bitcoin observer not connected");
        const std::string estimate =
            observer->SendRequestWithTimeout<bitcoin::electrum::RequestEstimateFeeMessage>(3);
        if (estimate == "-1") {
            VLOG_ERROR(kAccounts) << "daemon does not have enough information to make an estimate";
            throw std::runtime_error("daemon does not have enough information to make an estimate");
        }
        const FeeInfo fee{coin, coin->coin_value.ToSmallestUnits(utils::ParseFloat100(estimate))};
        return PublishNetworkFee(fee, "BTC");
    });
}

void BitcoinAccount::UpdateHistoryTxVerbose(const std::vector<std::string>& txHashes, AddressHistoryBuilder& builder) {
    const auto database = wallet->GetDatabase();
    if (!database) {
        VLOG_ERROR(kDatabase) << "Failed to get an instance of the database class";
        return;
    }
    for (const auto& txHash : txHashes) {
        std::optional<TxHistoryItem> row;
        if (database->GetTxHistory(txHash, row) && row && row->mined && row->timestamp > 0) {
            // A final transaction is never fetched again.
            continue;
        }
        bitcoin::electrum::TransactionVerboseWithInputs full;
        full.transaction = FetchTransactionVerbose(txHash, false);
        for (const auto& input : full.transaction.vin) {
            if (input.txid.empty()) {
                continue;  // coinbase
            }
            // Spent outputs never change: a stored copy of their transaction serves.
            full.inputs.push_back({input.vout, FetchTransactionVerbose(input.txid, true)});
        }
        builder.AddBtcTransaction(coin, full, false);
        builder.AddBtcTransaction(coin, full, true);
    }
}

std::future<AddressHistory> BitcoinAccount::UpdateHistory() {
    return pool->submit([this] {
        bool completed = false;
        const ScopeExit closing{[this, &completed] {
            if (history_update_scheduled.exchange(false)) {
                ScheduleUpdateHistory(completed ? kHistoryPeriodMs : kHistoryRetryMs);
            }
        }};
        RequireConnected("history update failed");
        std::vector<KeyData> allKeys = GetChainUsedKeys(0, true);
        const std::vector<KeyData> change = GetChainUsedKeys(1, true);
        allKeys.insert(allKeys.end(), change.begin(), change.end());
        const std::vector<std::string> addresses = GetUsedAddresses(true);
        AddressHistory result;
        const auto database = wallet->GetDatabase();
        if (!database) {
            VLOG_ERROR(kDatabase) << "Error creating database instance";
            completed = true;
            return result;
        }
        // Each transaction once, in the order the keys' histories name them.
        std::vector<std::string> txHashes;
        std::set<std::string> seen;
        std::vector<std::pair<KeyData, std::vector<BtcTransactionHistoryElement>>> changedKeys;
        const auto storeHistory = [&](const KeyData& key, const std::vector<BtcTransactionHistoryElement>& history) {
            if (!database->AddOrUpdateBtcTxHistory(coin->coin_uid, key.path, history)) {
                VLOG_ERROR(kDatabase) << "Failed to add or update BTC tx history";
            }
        };
        for (const auto& key : allKeys) {
            auto history =
                observer->SendRequestWithTimeout<bitcoin::electrum::RequestHistoryMessage>(GetKeyScriptHash(key));
            for (const auto& element : history) {
                if (seen.insert(element.tx_hash).second) {
                    txHashes.push_back(element.tx_hash);
                }
            }
            std::optional<std::vector<BtcTransactionHistoryElement>> stored;
            database->GetBtcTxHistory(coin->coin_uid, key.path, stored);
            if (!stored || !SameHistory(*stored, history)) {
                changedKeys.emplace_back(key, std::move(history));
            } else {
                storeHistory(key, history);
            }
        }
        // A key whose history moved on (also while the wallet was offline, when no notification
        // could tell) has a stale stored balance and outputs. Its history is stored only once they
        // are refreshed: when a refresh fails, the next run still sees the change and tries again,
        // instead of trusting the stale rows until the key changes once more.
        for (const auto& [key, history] : changedKeys) {
            GetBalance(key, true);
            GetUTXOs(key, true);
            storeHistory(key, history);
        }
        if (!changedKeys.empty()) {
            UpdateBalance();
        }
        AddressHistoryBuilder builder(addresses);
        UpdateHistoryTxVerbose(txHashes, builder);
        builder.MergeTransactionItems(coin);
        result.items = builder.GetHistory().items;
        if (!database->AddOrUpdateTxHistory(result)) {
            VLOG_ERROR(kDatabase) << "Failed to add or update tx history";
        }
        if (!result.items.empty()) {
            Q_EMIT HistoryUpdated(result);
        }
        completed = true;
        return result;
    });
}

void BitcoinAccount::OnBitcoinObserverNewNotification(QByteArray data) {
    const auto json = nlohmann::json::parse(data.constData(), data.constData() + data.size(), nullptr, false, true);
    if (!json.is_object() || json.value("method", nlohmann::json()) != "blockchain.scripthash.subscribe") {
        return;
    }
    const auto params = json.find("params");
    if (params == json.end() || !params->is_array() || params->empty() || !params->front().is_string()) {
        return;
    }
    const std::string scriptHash = params->front().get<std::string>();
    const auto filter = [this, scriptHash](const KeyData& key) { return GetKeyScriptHash(key) == scriptHash; };
    pool->submit([this, filter] { RecheckKey(filter); });
    pool->submit([this, filter] {
        KeyRequest request;
        request.SetFilter(filter);
        std::optional<KeyData> key;
        {
            auto lock = hd_wallet->Lock();
            key = lock->FindKeyData(request);
        }
        if (!key) {
            return;
        }
        GetBalance(*key, true);
        GetUTXOs(*key, true);
        UpdateBalance();
        std::lock_guard lock(key_mutex);
        if (key_guard && key_guard->GetKeyData() && *key_guard->GetKeyData() == *key) {
            UpdateAddress();
        }
    });
}

void BitcoinAccount::RecheckKey(const std::function<bool(const KeyData&)>& filter) {
    KeyRequest request;
    request.SetFilter(filter).SetUpdateFunc([this](const KeyData& key) { return UpdateKeyFunc(key); });
    bool updated = false;
    {
        auto lock = hd_wallet->Lock();
        updated = lock->UpdateKeyData(request);
    }
    if (updated) {
        UpdateBalance();
    }
}

void BitcoinAccount::RescanBlockchain() {
    pool->submit([this] {
        if (scanning.exchange(true)) {
            return;
        }
        Q_EMIT ScanningBlockchainStateChanged(true);
        try {
            const auto database = wallet->GetDatabase();
            if (!database) {
                VLOG_ERROR(kDatabase) << "Error creating database instance";
            } else {
                if (!database->RemoveBtcUtxos(coin->coin_uid)) {
                    VLOG_ERROR(kAccounts) << "Failed to clear BTC UTXOs table";
                }
                if (!database->RemoveBtcBalance(coin->coin_uid)) {
                    VLOG_ERROR(kAccounts) << "Failed to clear BTC balance table";
                }
                if (!database->RemoveBtcTxHistory(coin->coin_uid)) {
                    VLOG_ERROR(kAccounts) << "Failed to clear BTC tx history table";
                }
                UpdateBalance().get();
                GetUtxo().get();
            }
        } catch (const std::exception& e) {
            VLOG_ERROR(kAccounts) << "Rescan failed: " << e.what();
        } catch (...) {
            VLOG_ERROR(kAccounts) << "Rescan failed: unknown exception";
        }
        scanning.exchange(false);
        Q_EMIT ScanningBlockchainStateChanged(false);
    });
}

std::future<std::optional<TransactionVerbose>> BitcoinAccount::FindTransaction(
    const std::string& scriptHash, std::function<bool(const TransactionVerbose&)> predicate,
    std::optional<int64_t> sinceMs) {
    return pool->submit([this, scriptHash, predicate, sinceMs]() -> std::optional<TransactionVerbose> {
        RequireConnected();
        const auto history = observer->SendRequestWithTimeout<bitcoin::electrum::RequestHistoryMessage>(scriptHash);
        for (auto it = history.rbegin(); it != history.rend(); ++it) {
            const TransactionVerbose tx =
                observer->SendRequestWithTimeout<bitcoin::electrum::RequestTransactionVerboseMessage>(it->tx_hash);
            if (sinceMs && tx.blocktime && *tx.blocktime * 1000 < *sinceMs) {
                return std::nullopt;
            }
            if (predicate && predicate(tx)) {
                return tx;
            }
        }
        return std::nullopt;
    });
}

// ---- building ------------------------------------------------------------------------------

uint64_t CalculateTxFee(uint64_t rate, uint64_t virtualSize) {
    return static_cast<uint64_t>(std::ceil(static_cast<double>(rate) / 1000.0 * static_cast<double>(virtualSize)));
}

uint64_t GetTxVirtualSize(const Transaction& tx) {
    return tx.VirtualSize();
}

BitcoinAccount::AddressKind BitcoinAccount::ClassifyDestination(const std::string& text) const {
    const bool testnet = IsTestnet();
    const char first = text.empty() ? '\0' : text[0];
    if ((testnet && (first == 'm' || first == 'n')) || (!testnet && first == '1')) {
        return AddressKind::P2PKH;
    }
    if ((testnet && first == '2') || (!testnet && first == '3')) {
        return AddressKind::P2SH;
    }
    // Exact and case-sensitive over the first characters only; decoding checks the rest.
    const auto startsWith = [&text](const std::string& prefix, unsigned length) {
        const size_t n = std::min<size_t>(text.size(), length);
        return text.size() >= 4 && text.compare(0, n, prefix.substr(0, n)) == 0;
    };
    const std::string hrp = GetNetworkBech32Hrp();
    if (startsWith(hrp + "1q", GetBech32PrefixLength())) {
        return AddressKind::Bech32;
    }
    if (startsWith(hrp + "1p", GetTaprootPrefixLength())) {
        return AddressKind::Taproot;
    }
    throw std::runtime_error("unsupported address type");
}

BitcoinAccount::OutputFiller BitcoinAccount::FillerFor(AddressKind kind) {
    const bool testnet = IsTestnet();
    if (kind == AddressKind::P2PKH || kind == AddressKind::P2SH) {
        const bool keyHash = kind == AddressKind::P2PKH;
        const uint8_t version =
            keyHash ? (testnet ? bitcoin::chain::PaymentAddress::kTestnetKeyHash
                               : bitcoin::chain::PaymentAddress::kMainnetKeyHash)
                    : (testnet ? bitcoin::chain::PaymentAddress::kTestnetScriptHash
                               : bitcoin::chain::PaymentAddress::kMainnetScriptHash);
        return [keyHash, version](const SendBuildParams& params, uint64_t amount, Transaction& tx) {
            const auto decoded = bitcoin::chain::PaymentAddress::Parse(params.address);
            if (!decoded || decoded->version != version) {
                throw std::runtime_error("can not decode destination address");
            }
            const Script script = keyHash ? Script::PayToPublicKeyHash(decoded->hash)
                                          : Script::PayToScriptHash(decoded->hash);
            tx.outputs.push_back({amount, script});
            return true;
        };
    }
    const uint8_t expectedVersion = kind == AddressKind::Bech32 ? 0 : 1;
    return [this, expectedVersion](const SendBuildParams& params, uint64_t amount, Transaction& tx) {
        const auto program = bitcoin::chain::DecodeSegwitAddress(GetNetworkBech32Hrp(), params.address);
        if (!program || program->version != expectedVersion) {
            throw std::runtime_error("can not decode destination address");
        }
        tx.outputs.push_back({amount, Script::PayToWitness(program->version, program->program)});
        return true;
    };
}

std::future<BitcoinAccount::SendBuildResult> BitcoinAccount::BuildTransactionForSend(const SendBuildParams& params) {
    // Classified on the calling thread: an unusable address fails before any task exists.
    if (params.address.empty()) {
        throw std::runtime_error("empty address");
    }
    switch (ClassifyDestination(params.address)) {
        case AddressKind::P2PKH:
            return BuildTransactionForSendP2PKH(params);
        case AddressKind::P2SH:
            return BuildTransactionForSendP2SH(params);
        case AddressKind::Bech32:
            return BuildTransactionForSendBech32(params);
        case AddressKind::Taproot:
            break;
    }
    return BuildTransactionForSendTaproot(params);
}

std::future<BitcoinAccount::SendBuildResult> BitcoinAccount::BuildTransactionForSendP2PKH(
    const SendBuildParams& params) {
    return BuildTransactionForSendImpl(params, FillerFor(AddressKind::P2PKH));
}

std::future<BitcoinAccount::SendBuildResult> BitcoinAccount::BuildTransactionForSendP2SH(
    const SendBuildParams& params) {
    return BuildTransactionForSendImpl(params, FillerFor(AddressKind::P2SH));
}

std::future<BitcoinAccount::SendBuildResult> BitcoinAccount::BuildTransactionForSendBech32(
    const SendBuildParams& params) {
    return BuildTransactionForSendImpl(params, FillerFor(AddressKind::Bech32));
}

std::future<BitcoinAccount::SendBuildResult> BitcoinAccount::BuildTransactionForSendTaproot(
    const SendBuildParams& params) {
    return BuildTransactionForSendImpl(params, FillerFor(AddressKind::Taproot));
}

std::future<BitcoinAccount::SendBuildResult> BitcoinAccount::BuildTransactionForSendImpl(
    const SendBuildParams& params, OutputFiller filler) {
    return pool->submit([this, params, filler]() {
        if (params.amount > std::numeric_limits<uint64_t>::max()) {
            throw std::runtime_error("amount is too large");
        }
        std::optional<uint64_t> rate;
        if (params.fee_info) {
            rate = static_cast<uint64_t>(params.fee_info->value & std::numeric_limits<uint64_t>::max());
        }
        BuildOutcome outcome = BuildSend(static_cast<uint64_t>(params.amount), params.address, params.subtract_fee,
                                         false, params.balance, rate, params.utxos, filler);
        SendBuildResult result;
        result.params = params;
        result.transaction = std::move(outcome.transaction);
        result.fee = outcome.fee;
        result.amount = outcome.amount;
        result.total_amount = outcome.amount + outcome.fee;
        result.key_guards = std::move(outcome.key_guards);
        return result;
    });
}

BitcoinAccount::BuildOutcome BitcoinAccount::BuildSend(uint64_t amount, const std::string& destination,
                                                       bool subtractFee, bool generic, std::optional<Balance> balance,
                                                       std::optional<uint64_t> feeRate,
                                                       std::optional<UtxoData> utxos, const OutputFiller& filler) {
    const std::shared_ptr<hdwallet::KeyDataGuard> changeGuard = GetKeyDataGuard(coins::CategoryIndexType::Change);
    if (amount == 0) {
        throw std::runtime_error("amount is zero");
    }
    if (!balance) {
        balance = UpdateBalance().get();
    }
    const int256_t signedBalance = BalanceSum(*balance);
    if (generic && signedBalance < 0) {
        throw std::runtime_error("invalid balance");
    }
    const uint256_t available = signedBalance < 0 ? uint256_t(0) : uint256_t(signedBalance);
    if (!feeRate) {
        feeRate = static_cast<uint64_t>(UpdateNetworkFee().get().value & std::numeric_limits<uint64_t>::max());
    }
    if (!utxos) {
        utxos = GetUtxo().get();
    }
    const Script changeScript = Script::PayToWitnessPublicKeyHash(changeGuard->GetKeyData()->public_key);
    SendBuildParams fillParams;
    fillParams.address = destination;

    uint64_t assumedFee = 0;
    for (int attempt = 0; attempt < kBuildAttempts; ++attempt) {
        // Selection: the entries' outputs in order until amount + assumed fee is covered.
        const uint256_t target = uint256_t(amount) + assumedFee;
        uint256_t sum = 0;
        UtxoData selection;
        for (const auto& entry : *utxos) {
            if (sum >= target) {
                break;
            }
            KeyUtxos taken;
            taken.key = entry.key;
            for (const auto& utxo : entry.utxos) {
                if (sum >= target) {
                    break;
                }
                sum += uint256_t(std::max<int64_t>(utxo.value, 0));
                taken.utxos.push_back(utxo);
            }
            selection.push_back(std::move(taken));
        }
        // Both paths: the inputs must pay for the outputs, or the transaction is invalid.
        if (sum < target) {
            throw std::runtime_error("not enought utxos amount");
        }
        uint64_t change = static_cast<uint64_t>(sum - target);
        uint64_t dustToFee = 0;
        if (change > 0 && change < kDustLimit) {
            // An output this small costs more to spend than it holds: it goes to the fee.
            dustToFee = change;
            change = 0;
        }
        Transaction tx;
        tx.version = 2;
        tx.lock_time = 0;
        if (!filler(fillParams, amount, tx)) {
            throw std::runtime_error("failed fill tx outputs");
        }
        if (change > 0) {
            tx.outputs.push_back({change, changeScript});
        }
        Endorsements endorsements;
        if (!FillAndSignInputs(selection, tx, endorsements)) {
            throw std::runtime_error("failed fill and sign tx inputs");
        }
        const uint64_t required = CalculateTxFee(*feeRate, GetTxVirtualSize(tx));
        if (assumedFee >= required) {
            return BuildOutcome{std::move(tx), assumedFee + dustToFee, amount, KeyGuards{changeGuard}};
        }
        assumedFee = required;
        if (subtractFee) {
            if (available < uint256_t(amount) + assumedFee) {
                if (available <= assumedFee) {
                    throw std::runtime_error("satoshis amount after tx fee subtraction is zero");
                }
                amount = static_cast<uint64_t>(available - assumedFee);
            }
            if (amount == 0) {
                throw std::runtime_error("satoshis amount after tx fee subtraction is zero");
            }
        }
    }
    throw std::runtime_error(generic ? "failed to build send tx" : "failed to calculate commission");
}

std::future<std::shared_ptr<transaction::IBuildResult>> BitcoinAccount::BuildTransaction(
    std::shared_ptr<transaction::IBuildParams> params) {
    return pool->submit([this, params]() -> std::shared_ptr<transaction::IBuildResult> {
        auto result = std::make_shared<transaction::BtcBuildResult>();
        result->SetBuildParams(params);
        try {
            RequireConnected();
            const auto btc = std::dynamic_pointer_cast<transaction::BtcBuildParams>(params);
            if (!btc || btc->GetType() != "send") {
                result->SetHasError(true);
                result->SetError("unsupported tx type");
                return result;
            }
            if (!btc->address) {
                throw std::runtime_error("invalid address");
            }
            if (!btc->amount) {
                throw std::runtime_error("invalid amount");
            }
            if (*btc->amount > std::numeric_limits<uint64_t>::max()) {
                throw std::runtime_error("amount is too large");
            }
            const OutputFiller filler = FillerFor(ClassifyDestination(*btc->address));
            const FeeInfo fee = UpdateNetworkFee().get();
            const float100_t multiplied = float100_t(fee.value) * btc->fee_multiplier.value_or(float100_t(1));
            const uint256_t rate = multiplied < 0 ? uint256_t(0) : utils::WholeUint256(multiplied);
            if (rate > std::numeric_limits<uint64_t>::max()) {
                throw std::runtime_error("invalid fee rate");
            }
            const Balance balance = UpdateBalance().get();
            BuildOutcome outcome =
                BuildSend(static_cast<uint64_t>(*btc->amount), *btc->address, btc->subtract_fee.value_or(false), true,
                          balance, static_cast<uint64_t>(rate), std::nullopt, filler);
            result->SetSendAmount(outcome.amount)
                .SetSendTxFee(outcome.fee)
                .SetSendTotalAmount(uint256_t(outcome.amount) + outcome.fee)
                .SetSendTxFeeCoin(coin)
                .SetKeyDataGuards(outcome.key_guards)
                .SetTransaction(outcome.transaction)
                .SetSignedTransaction(outcome.transaction);
        } catch (...) {
            result->SetHasError(true);
            result->SetError(FailureText(std::current_exception()));
        }
        return result;
    });
}

// ---- signing -------------------------------------------------------------------------------

bool BitcoinAccount::FillAndSignInputs(const UtxoData& selection, Transaction& tx, Endorsements& endorsements) const {
    return FillInputs(selection, tx, endorsements) && SignInputs(selection, tx, endorsements);
}

bool BitcoinAccount::FillInputs(const UtxoData& selection, Transaction& tx, Endorsements&) const {
    tx.inputs.clear();
    for (const auto& entry : selection) {
        for (const auto& utxo : entry.utxos) {
            bitcoin::chain::Input input;
            if (!FillInput(utxo, input)) {
                return false;
            }
            tx.inputs.push_back(std::move(input));
        }
    }
    return true;
}

bool BitcoinAccount::FillInput(const BtcUtxo& utxo, bitcoin::chain::Input& input) const {
    const auto hash = bitcoin::chain::HashFromHex(utxo.tx_hash);
    if (!hash || utxo.tx_pos < 0 || utxo.tx_pos > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    input.previous = {*hash, static_cast<uint32_t>(utxo.tx_pos)};
    input.sequence = bitcoin::chain::Input::kFinalSequence;
    input.script = Script();
    return true;
}

bool BitcoinAccount::SignInputs(const UtxoData& selection, Transaction& tx, Endorsements& endorsements) const {
    uint32_t index = 0;
    for (const auto& entry : selection) {
        for (const auto& utxo : entry.utxos) {
            if (!SignInput(entry, utxo, index, tx, endorsements)) {
                return false;
            }
            ++index;
        }
    }
    return true;
}

bool BitcoinAccount::SignInput(const KeyUtxos& entry, const BtcUtxo& utxo, uint32_t index, Transaction& tx,
                               Endorsements& endorsements) const {
    if (index >= tx.inputs.size() || !entry.key) {
        return false;
    }
    const Bytes& secret = entry.key->private_key;
    const Bytes& publicKey = entry.key->public_key;
    const uint64_t value = static_cast<uint64_t>(std::max<int64_t>(utxo.value, 0));
    Script scriptCode;
    bitcoin::chain::ScriptVersion version = bitcoin::chain::ScriptVersion::WitnessV0;
    switch (utxo.utxo_type) {
        case UtxoType::WITNESS_V0_KEYHASH:
        case UtxoType::PUBKEYHASH:
            scriptCode = Script::KeyHashScriptCode(publicKey);
            break;
        case UtxoType::WITNESS_V0_SCRIPTHASH:
            scriptCode = Script::Multisig(1, {publicKey});
            break;
        case UtxoType::PUBKEY:
            scriptCode = Script::PayToPublicKey(publicKey);
            break;
        default:
            return false;
    }
    const bool legacy = utxo.utxo_type == UtxoType::PUBKEY || utxo.utxo_type == UtxoType::PUBKEYHASH;
    if (legacy) {
        version = bitcoin::chain::ScriptVersion::Unversioned;
    }
    Bytes endorsement;
    if (!CreateEndorsement(endorsement, secret, scriptCode, tx, index, bitcoin::chain::sighash::kAll, version, value)) {
        return false;
    }
    endorsements.emplace(index, endorsement);
    auto& input = tx.inputs[index];
    const auto push = [](Bytes& out, const Bytes& data) {
        // Both pushes are below 76 bytes (endorsement, compressed key): one length byte.
        out.push_back(static_cast<uint8_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    };
    switch (utxo.utxo_type) {
        case UtxoType::WITNESS_V0_KEYHASH:
            input.witness = {endorsement, publicKey};
            input.script = Script();
            break;
        case UtxoType::WITNESS_V0_SCRIPTHASH:
            input.witness = {Bytes(), endorsement, scriptCode.GetBytes()};
            input.script = Script();
            break;
        case UtxoType::PUBKEY: {
            Bytes script;
            push(script, endorsement);
            input.script = Script(script);
            input.witness.clear();
            break;
        }
        default: {
            Bytes script;
            push(script, endorsement);
            push(script, publicKey);
            input.script = Script(script);
            input.witness.clear();
            break;
        }
    }
    return true;
}

bitcoin::chain::Hash32 BitcoinAccount::GenerateSignatureHash(const Transaction& tx, uint32_t index,
                                                             const Script& scriptCode, uint8_t sighashType,
                                                             bitcoin::chain::ScriptVersion version,
                                                             uint64_t value) const {
    return bitcoin::chain::GenerateSignatureHash(tx, index, scriptCode, sighashType, version, value,
                                                 GetSighashTypeConverter());
}

bool BitcoinAccount::CheckSignature(const bitcoin::chain::CompactSignature& signature, uint8_t sighashType,
                                    const Bytes& publicKey, const Script& scriptCode, const Transaction& tx,
                                    uint32_t index, bitcoin::chain::ScriptVersion version, uint64_t value) const {
    return bitcoin::chain::CheckSignature(signature, sighashType, publicKey, scriptCode, tx, index, version, value,
                                          GetSighashTypeConverter());
}

bool BitcoinAccount::CreateEndorsement(Bytes& endorsement, const Bytes& secret, const Script& scriptCode,
                                       const Transaction& tx, uint32_t index, uint8_t sighashType,
                                       bitcoin::chain::ScriptVersion version, uint64_t value) const {
    // The legacy hash takes no converter.
    const bool witness = version == bitcoin::chain::ScriptVersion::WitnessV0;
    return bitcoin::chain::CreateEndorsement(endorsement, secret, scriptCode, tx, index, sighashType, version, value,
                                             witness ? GetSighashTypeConverter() : nullptr,
                                             witness ? GetDerSighashTypeConverter() : nullptr);
}

std::optional<std::pair<uint8_t, bitcoin::chain::CompactSignature>> BitcoinAccount::ParseEndorsement(
    const Bytes& endorsement) const {
    return bitcoin::chain::ParseEndorsement(endorsement);
}

std::optional<Bytes> BitcoinAccount::EncodeEndorsement(const bitcoin::chain::CompactSignature& signature,
                                                       uint32_t sighashType) const {
    return bitcoin::chain::EncodeEndorsement(signature, sighashType, GetDerSighashTypeConverter());
}

bool BitcoinAccount::CheckBroadcastError(bool inputsSpent, const std::string& error) const {
    std::string lower = error;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (inputsSpent) {
        return lower.find("bad-txns-inputs-missingorspent") != std::string::npos;
    }
    return lower.find("transaction already in block chain") != std::string::npos;
}

// ---- sending -------------------------------------------------------------------------------

std::string BitcoinAccount::BroadcastTransaction(const Transaction& tx, const KeyGuards& guards) {
    RequireConnected();
    std::vector<KeyData> keys;
    for (const auto& guard : guards) {
        if (guard && guard->GetKeyData()) {
            keys.push_back(*guard->GetKeyData());
        }
    }
    // Subscribed before the broadcast leaves, so that the server has the subscriptions when the
    // payment reaches its mempool and tells of it.
    for (const auto& key : keys) {
        SubscribeUpdates(key);
    }
    // The raw transaction stays out of the log: a swap's redeem carries its secret.
    const std::string hex = tx.ToHex(true);
    VLOG_VERBOSE(kAccounts) << "Send transaction " << bitcoin::chain::HashToHex(tx.Txid());
    const std::string txid = observer->SendRequestWithTimeout<bitcoin::electrum::SendTransactionMessage>(hex);
    VLOG_VERBOSE(kAccounts) << "Transaction broadcasted, txhash: " << txid;
    pool->submit([this, keys] {
        // A change key stays locked while its guard lives, and a locked key counts in the balance
        // only once it is known to be used. Its notification can come late or not at all, so it is
        // checked here, now that its history holds the payment.
        for (const auto& key : keys) {
            RecheckKey([path = key.path](const KeyData& candidate) { return candidate.path == path; });
            GetBalance(key, true);
            GetUTXOs(key, true);
        }
        UpdateBalance();
    });
    return txid;
}

std::future<std::shared_ptr<transaction::ISendResult>> BitcoinAccount::SendTransaction(
    std::shared_ptr<transaction::IBuildResult> built) {
    return pool->submit([this, built]() -> std::shared_ptr<transaction::ISendResult> {
        auto result = std::make_shared<transaction::BtcSendResult>();
        result->SetBuildResult(built);
        try {
            RequireConnected();
            const auto btc = std::dynamic_pointer_cast<transaction::BtcBuildResult>(built);
            if (!btc || !btc->GetSignedTransaction()) {
                throw std::runtime_error("invalid signed transaction");
            }
            const Transaction& tx = *btc->GetSignedTransaction();
            const std::string txid = BroadcastTransaction(tx, btc->GetKeyDataGuards().value_or(KeyGuards()));
            result->SetTxid(txid).SetRawTransaction(tx.ToHex(true));
        } catch (...) {
            result->SetHasError(true);
            result->SetError(FailureText(std::current_exception()));
        }
        return result;
    });
}

std::future<std::string> BitcoinAccount::SendTransaction(const TransactionData& data) {
    return pool->submit([this, data] {
        try {
            return BroadcastTransaction(data.transaction, data.key_guards);
        } catch (const Error& e) {
            // The send dialog catches standard exceptions: the server's text travels in one.
            throw std::runtime_error(e.message);
        }
    });
}

}  // namespace velkor::core::accounts
