// Balance, unspent outputs, fee rate and history of the account: kept in the wallet's store and
// refreshed from the server.

#include "core/accounts/BitcoinAccount.h"

#include "app/utils/DecimalToInteger.h"
#include "app/utils/Log.h"
#include "app/utils/ThreadPool.h"
#include "app/utils/ValueCache.h"
#include "app/wallet/Wallet.h"
#include "core/accounts/AddressHistoryBuilder.h"
#include "core/bitcoin/electrum/BtcBalance.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/RequestBalanceMessage.h"
#include "core/bitcoin/electrum/RequestEstimateFeeMessage.h"
#include "core/bitcoin/electrum/RequestHistoryMessage.h"
#include "core/bitcoin/electrum/RequestTransactionVerboseMessage.h"
#include "core/bitcoin/electrum/RequestUnspentMessage.h"
#include "core/bitcoin/electrum/TransactionVerboseWithInputs.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"

#include <algorithm>
#include <set>

namespace velkor::core::accounts {

namespace {

using bitcoin::BtcUtxo;
using bitcoin::KeyUtxos;
using bitcoin::UtxoData;
using bitcoin::electrum::BtcTransactionHistoryElement;
using bitcoin::electrum::TransactionVerbose;
using hdwallet::KeyData;

constexpr int kAccounts = log::Accounts;
constexpr int kDatabase = log::Database;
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

}  // namespace velkor::core::accounts
