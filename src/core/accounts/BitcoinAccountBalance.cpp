// Balance, unspent outputs, fee rate and history of the account: kept in the wallet's store and
// refreshed from the server.

#include "core/accounts/BitcoinAccount.h"

#include "app/utils/DecimalToInteger.h"
#include "app/utils/Float100.h"
#include "app/utils/Log.h"
#include "app/utils/ThreadPool.h"
#include "app/utils/ValueCache.h"
#include "core/Error.h"
#include "core/IWalletContext.h"
#include "core/accounts/AddressHistoryBuilder.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/electrum/BtcBalance.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/RequestBalanceMessage.h"
#include "core/bitcoin/electrum/RequestEstimateFeeMessage.h"
#include "core/bitcoin/electrum/RequestHistoryMessage.h"
#include "core/bitcoin/electrum/RequestRelayFeeMessage.h"
#include "core/bitcoin/observer/ChainVerifier.h"
#include "core/bitcoin/electrum/RequestUnspentMessage.h"
#include "core/bitcoin/electrum/ScriptHash.h"
#include "core/bitcoin/electrum/TransactionVerboseWithInputs.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/identity/WalletId.h"

#include <QByteArray>

#include <algorithm>
#include <future>
#include <map>
#include <set>
#include <tuple>

namespace velkor::core::accounts {

namespace {

using bitcoin::BtcUtxo;
using bitcoin::KeyUtxos;
using bitcoin::UtxoData;
using bitcoin::electrum::BtcTransactionHistoryElement;
using bitcoin::electrum::TransactionVerbose;
using hdwallet::KeyData;

constexpr int kZeroBalanceAsks = 3;
// Smallest units per 1000 virtual bytes when the server gives neither an estimate nor a relay fee
// and no floor is configured: the relay minimum of the Bitcoin network's nodes.
constexpr uint64_t kFallbackFeeRate = 1000;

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

// A transaction the server reported in a block, with its time: it no longer changes.
bool IsMined(const TransactionVerbose& tx) {
    return tx.blockhash.has_value() && tx.confirmations.value_or(0) >= 1 && tx.time.value_or(0) > 0;
}

// The history with each transaction that no checked proof puts in a block moved to the pool: the
// height a server lists is its word only, and a payment counts as confirmed by its proof.
std::vector<BtcTransactionHistoryElement> ProvenHeights(const std::vector<BtcTransactionHistoryElement>& history,
                                                        const std::map<std::string, TransactionVerbose>& txs) {
    std::vector<BtcTransactionHistoryElement> proven = history;
    for (auto& element : proven) {
        const auto tx = txs.find(element.tx_hash);
        if (element.height > 0 && (tx == txs.end() || !tx->second.blockhash)) {
            element.height = 0;
        }
    }
    return proven;
}

QByteArray HexBytes(const std::string& hex) {
    return QByteArray::fromHex(QByteArray::fromStdString(hex));
}

std::string ScriptHex(const bitcoin::chain::Script& script) {
    const auto& bytes = script.GetBytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
        .toHex()
        .toStdString();
}

// The output a key-hash witness input spends, read from the input itself: its witness is a
// signature and the 33-byte public key whose hash the spent script pays. No value for any other
// input (the spent transaction must then be asked for).
std::optional<bitcoin::chain::Script> WitnessKeyHashSpent(const bitcoin::electrum::VinElement& input) {
    if (!input.txinwitness || input.txinwitness->size() != 2) {
        return std::nullopt;
    }
    const QByteArray signature = HexBytes(input.txinwitness->at(0));
    const QByteArray key = HexBytes(input.txinwitness->at(1));
    if (signature.size() < 9 || signature.size() > 73 || static_cast<uint8_t>(signature[0]) != 0x30 ||
        key.size() != 33 || (key[0] != 0x02 && key[0] != 0x03)) {
        return std::nullopt;
    }
    return bitcoin::chain::Script::PayToWitnessPublicKeyHash(bitcoin::chain::Bytes(key.begin(), key.end()));
}

// Whether the lists of one history carry the same fees (a list the store holds unchanged is not
// written again).
bool SameFees(const std::vector<BtcTransactionHistoryElement>& a, const std::vector<BtcTransactionHistoryElement>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.fee == y.fee; });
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
    const auto database = WalletContext()->GetDatabase();
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        throw std::runtime_error("Failed to get an instance of the database class");
    }
    const utils::LockGuard rowLock(key_rows_mutex);
    std::optional<bitcoin::electrum::BtcBalance> storedRow;
    if (!database->GetBtcBalance(coin->coin_uid, key.path, storedRow)) {
        VLOG_ERROR(log::Database) << "Failed to get BTC balance";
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
        VLOG_ERROR(log::Database) << "Failed to add update BTC balance";
    }
    return {true, answer};
}

bool BitcoinAccount::WaitForStatuses() {
    utils::UniqueLock lock(status_mutex);
    statuses_changed.wait_for(lock, std::chrono::milliseconds(kStatusWaitMs), [this]() NO_THREAD_SAFETY_ANALYSIS {
        return statuses_ready == status_generation || !connected.load();
    });
    return statuses_ready == status_generation && connected.load();
}

bool BitcoinAccount::StatusStillIs(const KeyData& key, const std::string& status) {
    const std::string scriptHash = GetKeyScriptHash(key);
    utils::LockGuard lock(status_mutex);
    const auto found = statuses.find(scriptHash);
    return found != statuses.end() && found->second == status;
}

BitcoinAccount::KeyFunds BitcoinAccount::FundsFromHistories(
    const std::vector<KeyData>& keys, const std::map<std::string, std::vector<BtcTransactionHistoryElement>>& histories) {
    // The keys whose history is the one the server's status names: funds worked out from any other
    // would be those of another moment than the server's last word.
    std::vector<std::tuple<const KeyData*, const std::vector<BtcTransactionHistoryElement>*, std::string>> current;
    std::vector<std::string> txHashes;
    std::map<std::string, int64_t> heights;
    for (const auto& key : keys) {
        const auto history = histories.find(key.path.ToString());
        if (history == histories.end()) {
            continue;
        }
        const std::string status = bitcoin::electrum::HistoryStatusOf(history->second);
        if (!StatusStillIs(key, status)) {
            continue;
        }
        current.emplace_back(&key, &history->second, status);
        for (const auto& element : history->second) {
            txHashes.push_back(element.tx_hash);
            heights[element.tx_hash] = element.height;
        }
    }
    KeyFunds funds;
    if (current.empty()) {
        return funds;
    }
    std::map<std::string, TransactionVerbose> txs;
    try {
        // What a transaction pays and spends never changes under its id: stored copies serve.
        txs = FetchTransactionsVerbose(txHashes, true, heights);
    } catch (const Error& e) {
        VLOG_WARN(log::Accounts) << "Transactions of the histories not fetched: " << e.message;
        return funds;
    } catch (const std::exception& e) {
        VLOG_WARN(log::Accounts) << "Transactions of the histories not fetched: " << e.what();
        return funds;
    }
    for (const auto& [key, history, status] : current) {
        const std::string script = ScriptHex(bitcoin::chain::Script::PayToWitnessPublicKeyHash(key->public_key));
        if (auto worked = bitcoin::electrum::FundsFromHistory(script, ProvenHeights(*history, txs), txs, coin->coin_value)) {
            funds.emplace(key->path.ToString(), std::make_pair(status, std::move(*worked)));
        }
    }
    return funds;
}

BitcoinAccount::KeyFunds BitcoinAccount::FundsFromStoredHistories(const std::vector<KeyData>& keys) {
    if (keys.empty() || !WaitForStatuses()) {
        return {};
    }
    const auto database = WalletContext()->GetDatabase();
    std::map<std::string, std::vector<BtcTransactionHistoryElement>> histories;
    if (!database || !database->GetBtcTxHistory(coin->coin_uid, histories)) {
        VLOG_ERROR(log::Database) << "Failed to get BTC tx history";
        return {};
    }
    return FundsFromHistories(keys, histories);
}

std::vector<std::pair<bool, Balance>> BitcoinAccount::GetBalances(const std::vector<KeyData>& keys, bool force,
                                                                  KeyFunds derived) {
    RequireConnected();
    const auto database = WalletContext()->GetDatabase();
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        throw std::runtime_error("Failed to get an instance of the database class");
    }
    const auto readStored = [&] {
        std::map<std::string, bitcoin::electrum::BtcBalance> rows;
        if (!database->GetBtcBalance(coin->coin_uid, rows)) {
            VLOG_ERROR(log::Database) << "Failed to get BTC balance";
            rows.clear();
        }
        return rows;
    };
    const auto trusted = [force](const std::map<std::string, bitcoin::electrum::BtcBalance>& rows, const KeyData& key) {
        const auto row = rows.find(key.path.ToString());
        return !force && row != rows.end() && row->second.unconfirmed == 0;
    };
    if (!force && derived.empty()) {
        // The keys whose balance the store cannot give (a first sync, a payment waiting in the
        // mempool) are worked out from their stored histories where the server's statuses confirm
        // those, before the rows are locked: the transactions may have to be fetched.
        const auto rows = readStored();
        std::vector<KeyData> open;
        for (const auto& key : keys) {
            if (!trusted(rows, key)) {
                open.push_back(key);
            }
        }
        derived = FundsFromStoredHistories(open);
    }
    std::vector<std::pair<bool, Balance>> result(keys.size());
    std::vector<size_t> ask;
    std::vector<size_t> retry;
    {
        // Read, asked and written back under the lock, as GetBalance does it for one key.
        const utils::LockGuard rowLock(key_rows_mutex);
        std::vector<std::optional<Balance>> stored(keys.size());
        std::vector<std::string> scriptHashes;
        // Read at once: the store is opened once, not once per key.
        const auto rows = readStored();
        std::vector<std::pair<hdwallet::DerivationPath, bitcoin::electrum::BtcBalance>> writes;
        const auto take = [&](size_t i, const Balance& answer) {
            if (stored[i] && *stored[i] == answer) {
                result[i] = {false, answer};
                return;
            }
            writes.emplace_back(keys[i].path, ToBtcBalance(answer));
            result[i] = {true, answer};
        };
        for (size_t i = 0; i < keys.size(); ++i) {
            const auto row = rows.find(keys[i].path.ToString());
            if (row != rows.end()) {
                stored[i] = ToBalance(row->second);
            }
            if (trusted(rows, keys[i])) {
                result[i] = {false, *stored[i]};
                continue;
            }
            const auto worked = derived.find(keys[i].path.ToString());
            if (worked != derived.end() && StatusStillIs(keys[i], worked->second.first)) {
                const Balance balance{worked->second.second.confirmed, worked->second.second.unconfirmed};
                // A stored balance is given up for zero only after the server said so repeatedly.
                if (!(stored[i] && !IsZero(*stored[i]) && IsZero(balance))) {
                    take(i, balance);
                    continue;
                }
            }
            ask.push_back(i);
            scriptHashes.push_back(GetKeyScriptHash(keys[i]));
        }
        const auto answers = observer->SendRequestsWithTimeout<bitcoin::electrum::RequestBalanceMessage>(scriptHashes);
        for (size_t n = 0; n < ask.size(); ++n) {
            const size_t i = ask[n];
            const Balance answer = ToBalance(answers[n]);
            // A zero answer for a stored non-zero balance is asked again one key at a time.
            if (stored[i] && !IsZero(*stored[i]) && IsZero(answer)) {
                retry.push_back(i);
                continue;
            }
            take(i, answer);
        }
        if (!writes.empty() && !database->AddOrUpdateBtcBalance(coin->coin_uid, writes)) {
            VLOG_ERROR(log::Database) << "Failed to add update BTC balance";
        }
    }
    for (const size_t i : retry) {
        result[i] = GetBalance(keys[i], force);
    }
    return result;
}

void BitcoinAccount::RefreshKeys(const std::vector<KeyData>& keys,
                                 const std::map<std::string, std::vector<BtcTransactionHistoryElement>>& histories) {
    if (keys.empty()) {
        return;
    }
    KeyFunds derived = FundsFromHistories(keys, histories);
    GetBalances(keys, true, derived);
    GetKeysUTXOs(keys, true, std::move(derived));
}

void BitcoinAccount::ConfirmSentTransactions() {
    ConfirmSentPayments([this](const std::vector<TxHistoryItem>& rows) {
        RequireConnected();
        std::map<std::string, int64_t> mined;
        for (const TxHistoryItem& row : rows) {
            try {
                const TransactionVerbose tx = FetchTransactionVerbose(row.tx_hash, false);
                if (IsMined(tx)) {
                    mined.emplace(row.tx_hash, *tx.time);
                }
            } catch (const std::exception& e) {
                // One the server does not know (replaced, or not yet relayed) holds up no other.
                VLOG_VERBOSE(log::Accounts) << "Sent transaction " << row.tx_hash << " not looked up: " << e.what();
            }
        }
        return mined;
    });
}

void BitcoinAccount::ScheduleUpdateBalance(uint64_t ms) {
    Q_EMIT ScheduleOperation(ms, [this] { RunBalanceStep(); });
}

void BitcoinAccount::RunBalanceStep() {
    if (balance_update_scheduled.exchange(true)) {
        return;
    }
    UpdateBalance();
    QueueSentPaymentsCheck([this] { ConfirmSentTransactions(); });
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
    return tasks.submit([this] { return UpdateBalanceBody(); });
}

Balance BitcoinAccount::UpdateBalanceBody() {
    const ScopeExit closing{[this] {
        if (balance_update_scheduled.exchange(false)) {
            ScheduleUpdateBalance(kBalancePeriodMs);
        }
    }};
    // One sum at a time, each published before the next begins: a sum that read the store
    // before a payment was recorded is never published after one that counts it. A sum that
    // cannot look at every used key is not published at all.
    utils::LockGuard sumLock(balance_mutex);
    Balance total;
    bool changed = false;
    const std::vector<KeyData> keys = GetUsedKeysList(true, true);
    for (const auto& [keyChanged, balance] : GetBalances(keys, false)) {
        total += balance;
        changed = changed || keyChanged;
    }
    if (total.unconfirmed != 0) {
        total.incoming = UnminedIncoming(keys);
    }
    if (changed) {
        UpdateAddress();
    }
    const std::optional<Balance> last = GetLastBalance();
    if (last && *last != total) {
        QueueHistoryPass();
    }
    // Cached first, so that a listener that reads the last balance on the signal sees this one.
    utils::ValueCache::Set(WalletContext()->GetWalletId().text, QVariant::fromValue(total), ValueCacheKey("Balance"));
    Q_EMIT BalanceUpdated(total);
    return total;
}

uint256_t BitcoinAccount::UnminedIncoming(const std::vector<KeyData>& keys) {
    // An unmined output to one of the account's keys is its own change when its transaction
    // spends one of the account's coins (a payment or a swap lock it sent), which the wallet can
    // spend at once; otherwise another's payment, which only its block makes the account's.
    uint256_t incoming = 0;
    std::vector<BtcUtxo> unmined;
    for (const auto& entry : GetKeysUTXOs(keys, false)) {
        for (const auto& utxo : entry.utxos) {
            if (utxo.height <= 0 && utxo.value > 0) {
                unmined.push_back(utxo);
            }
        }
    }
    if (unmined.empty()) {
        return incoming;
    }
    std::vector<std::string> txHashes;
    std::map<std::string, int64_t> heights;
    for (const auto& utxo : unmined) {
        txHashes.push_back(utxo.tx_hash);
        heights[utxo.tx_hash] = utxo.height;
    }
    std::map<std::string, TransactionVerbose> txs;
    try {
        // What a transaction spends never changes under its id: stored copies serve.
        txs = FetchTransactionsVerbose(txHashes, true, heights);
    } catch (const std::exception& e) {
        // Unknown whose they are, none is counted as spendable.
        VLOG_WARN(log::Accounts) << "Unmined transactions not looked up: " << e.what();
    }
    for (const auto& utxo : unmined) {
        const auto tx = txs.find(utxo.tx_hash);
        const bool own = tx != txs.end() && std::any_of(tx->second.vin.begin(), tx->second.vin.end(), [this](const auto& input) {
                             const auto script = WitnessKeyHashSpent(input);
                             return script && FindOwnKey(*script).has_value();
                         });
        if (!own) {
            incoming += uint256_t(utxo.value);
        }
    }
    return incoming;
}

std::optional<Balance> BitcoinAccount::GetLastBalance() const {
    const QVariant value = utils::ValueCache::Get(WalletContext()->GetWalletId().text, ValueCacheKey("Balance"));
    if (!value.isValid() || !value.canConvert<Balance>()) {
        return std::nullopt;
    }
    return value.value<Balance>();
}

std::optional<FeeInfo> BitcoinAccount::GetLastNetworkFee() const {
    const QVariant value = utils::ValueCache::Get(WalletContext()->GetWalletId().text, ValueCacheKey("NetworkFee"));
    if (!value.isValid() || !value.canConvert<FeeInfo>()) {
        return std::nullopt;
    }
    return value.value<FeeInfo>();
}

std::vector<KeyUtxos> BitcoinAccount::GetUTXOs(const KeyData& key, bool force) {
    return GetKeysUTXOs({key}, force);
}

std::vector<KeyUtxos> BitcoinAccount::GetKeysUTXOs(const std::vector<KeyData>& keys, bool force) {
    return GetKeysUTXOs(keys, force, {});
}

std::vector<KeyUtxos> BitcoinAccount::GetKeysUTXOs(const std::vector<KeyData>& keys, bool force, KeyFunds derived) {
    RequireConnected();
    const auto database = WalletContext()->GetDatabase();
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        throw std::runtime_error("Failed to get an instance of the database class");
    }
    // The stored outputs of each key the store can serve, read at once (the store is opened once,
    // not once per key).
    const auto readStored = [&] {
        std::vector<std::optional<UtxoData>> served(keys.size());
        if (force) {
            return served;
        }
        std::map<std::string, bitcoin::electrum::BtcBalance> balances;
        if (!database->GetBtcBalance(coin->coin_uid, balances)) {
            VLOG_ERROR(log::Database) << "Failed to get BTC balance";
            return served;
        }
        std::optional<UtxoData> all;
        if (!database->GetBtcUtxos(coin->coin_uid, all)) {
            VLOG_ERROR(log::Database) << "Failed to get BTC UTXOs";
            return served;
        }
        std::map<std::string, UtxoData> byPath;
        for (auto& entry : all.value_or(UtxoData{})) {
            if (entry.key) {
                byPath[entry.key->path.ToString()].push_back(std::move(entry));
            }
        }
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string path = keys[i].path.ToString();
            const auto balance = balances.find(path);
            const auto stored = byPath.find(path);
            // Outputs that do not add up to the stored balance are an older list whose refresh
            // failed after the balance was refreshed: they are asked again, never spent.
            if (balance != balances.end() && balance->second.unconfirmed == 0 && stored != byPath.end() &&
                OutputsSum(stored->second) == balance->second.confirmed) {
                for (auto& entry : stored->second) {
                    entry.key = keys[i];
                }
                served[i] = std::move(stored->second);
            }
        }
        return served;
    };
    if (!force && derived.empty()) {
        // The lists the store cannot serve are worked out from the stored histories where the
        // server's statuses confirm those, before the rows are locked.
        const auto served = readStored();
        std::vector<KeyData> open;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!served[i]) {
                open.push_back(keys[i]);
            }
        }
        derived = FundsFromStoredHistories(open);
    }
    const utils::LockGuard rowLock(key_rows_mutex);
    std::vector<std::vector<KeyUtxos>> result(keys.size());
    std::vector<size_t> ask;
    UtxoData fresh;
    auto served = readStored();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (served[i]) {
            result[i] = std::move(*served[i]);
            continue;
        }
        const auto worked = derived.find(keys[i].path.ToString());
        if (worked != derived.end() && StatusStillIs(keys[i], worked->second.first)) {
            KeyUtxos entry{keys[i], worked->second.second.utxos};
            result[i] = {entry};
            fresh.push_back(std::move(entry));
            continue;
        }
        ask.push_back(i);
    }
    // The keys' lists asked together, the transactions they name fetched together.
    std::vector<std::string> scriptHashes;
    for (const size_t i : ask) {
        scriptHashes.push_back(GetKeyScriptHash(keys[i]));
    }
    const auto unspents = observer->SendRequestsWithTimeout<bitcoin::electrum::RequestUnspentMessage>(scriptHashes);
    std::vector<std::string> txHashes;
    std::map<std::string, int64_t> heights;
    for (const auto& unspent : unspents) {
        for (const auto& element : unspent) {
            txHashes.push_back(element.tx_hash);
            heights[element.tx_hash] = element.height;
        }
    }
    const auto txs = FetchTransactionsVerbose(txHashes, true, heights);
    for (size_t n = 0; n < ask.size(); ++n) {
        KeyUtxos entry;
        entry.key = keys[ask[n]];
        for (const auto& element : unspents[n]) {
            const TransactionVerbose& tx = txs.at(element.tx_hash);
            if (element.tx_pos < 0 || static_cast<size_t>(element.tx_pos) >= tx.vout.size()) {
                throw std::out_of_range("unspent output index out of range");
            }
            const auto& output = tx.vout[static_cast<size_t>(element.tx_pos)];
            // In a block only by a checked proof: otherwise the output waits as the pool's do.
            const int64_t height = tx.blockhash ? element.height : 0;
            entry.utxos.push_back(BtcUtxo{element.tx_pos, element.value, element.tx_hash, height,
                                          bitcoin::ParseUtxoType(output.scriptPubKey.type)});
        }
        std::stable_sort(entry.utxos.begin(), entry.utxos.end(),
                         [](const BtcUtxo& a, const BtcUtxo& b) { return a.value < b.value; });
        result[ask[n]] = {entry};
        fresh.push_back(std::move(entry));
    }
    if (!fresh.empty() && !database->AddOrUpdateBtcUtxos(coin->coin_uid, fresh)) {
        VLOG_ERROR(log::Database) << "Failed to add update BTC UTXOs";
    }
    std::vector<KeyUtxos> list;
    for (auto& entries : result) {
        list.insert(list.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    }
    return list;
}

std::future<UtxoData> BitcoinAccount::GetUtxo() {
    return tasks.submit([this] { return GetUtxoBody(); });
}

UtxoData BitcoinAccount::GetUtxoBody() {
    UtxoData data = GetKeysUTXOs(GetUsedKeysList(true), false);
    bitcoin::RemoveEmptyKeyUtxos(data);
    return data;
}

TransactionVerbose BitcoinAccount::FetchTransactionVerbose(const std::string& txHash, bool preferStored) {
    return FetchTransactionsVerbose({txHash}, preferStored).at(txHash);
}

std::map<std::string, TransactionVerbose> BitcoinAccount::FetchTransactionsVerbose(
    const std::vector<std::string>& txHashes, bool preferStored, const std::map<std::string, int64_t>& heights) {
    std::map<std::string, TransactionVerbose> result;
    const auto database = WalletContext()->GetDatabase();
    // The stored copies read at once: a sync names a thousand transactions.
    std::map<std::string, TransactionVerbose> stored;
    if (database && !txHashes.empty() && !database->GetBtcTxVerbose(coin->coin_uid, txHashes, stored)) {
        VLOG_ERROR(log::Database) << "Failed to get BTC tx verbose";
        stored.clear();
    }
    std::vector<std::string> fetch;
    std::vector<std::promise<TransactionVerbose>> promises;
    std::vector<std::pair<std::string, std::shared_future<TransactionVerbose>>> others;
    std::set<std::string> taken;
    for (const auto& txHash : txHashes) {
        if (!taken.insert(txHash).second) {
            continue;
        }
        const auto copy = stored.find(txHash);
        if (copy != stored.end() && (preferStored || IsMined(copy->second))) {
            // A stored copy is read again from its bytes, and its block kept only while the
            // checked chain holds it: a copy stored from a server's word is no proof. One kept
            // from the pool is asked for again once a history lists it in a block.
            const auto listed = heights.find(txHash);
            auto again = observer->Chain().FromStored(copy->second);
            if (again && (again->blockhash || listed == heights.end() || listed->second <= 0)) {
                result.emplace(txHash, std::move(*again));
                continue;
            }
        }
        utils::LockGuard lock(tx_fetch_mutex);
        const auto running = tx_fetches.find(txHash);
        if (running != tx_fetches.end()) {
            others.emplace_back(txHash, running->second);
            continue;
        }
        promises.emplace_back();
        tx_fetches.emplace(txHash, promises.back().get_future().share());
        fetch.push_back(txHash);
    }
    // Whatever happens, the fetches of this call are no longer running when it returns; a task
    // waiting for one gets its value or this call's error.
    const auto finish = [&](const std::exception_ptr& error, std::vector<TransactionVerbose>* txs) {
        utils::LockGuard lock(tx_fetch_mutex);
        for (size_t i = 0; i < fetch.size(); ++i) {
            if (txs != nullptr) {
                promises[i].set_value((*txs)[i]);
            } else {
                promises[i].set_exception(error);
            }
            tx_fetches.erase(fetch[i]);
        }
    };
    if (!fetch.empty()) {
        std::vector<TransactionVerbose> txs;
        try {
            std::vector<std::optional<int64_t>> listed;
            for (const auto& txHash : fetch) {
                const auto height = heights.find(txHash);
                listed.push_back(height != heights.end() ? std::optional<int64_t>(height->second) : std::nullopt);
            }
            observer->Chain().SetAddressFormat({GetNetworkBech32Hrp()});
            txs = observer->Chain().Transactions(fetch, listed);
        } catch (...) {
            finish(std::current_exception(), nullptr);
            throw;
        }
        if (database && !database->AddOrUpdateBtcTxVerbose(coin->coin_uid, txs)) {
            VLOG_ERROR(log::Database) << "Failed to add update BTC tx verbose";
        }
        for (size_t i = 0; i < fetch.size(); ++i) {
            result.emplace(fetch[i], txs[i]);
        }
        finish(nullptr, &txs);
    }
    for (const auto& [txHash, answer] : others) {
        result.emplace(txHash, answer.get());
    }
    return result;
}

FeeInfo BitcoinAccount::PublishNetworkFee(const FeeInfo& fee, const char* code) {
    VLOG_VERBOSE(log::Accounts) << "Estimate fee: " << fee.ToString() << " " << code;
    Q_EMIT NetworkFeeUpdated(fee);
    utils::ValueCache::Set(WalletContext()->GetWalletId().text, QVariant::fromValue(fee), ValueCacheKey("NetworkFee"));
    return fee;
}

std::future<FeeInfo> BitcoinAccount::UpdateNetworkFee() {
    return tasks.submit([this] { return UpdateNetworkFeeBody(); });
}

FeeInfo BitcoinAccount::UpdateNetworkFeeBody() {
    RequireConnected("Fee price update failed for BTC: bitcoin observer not connected");
    const std::string estimate =
        observer->SendRequestWithTimeout<bitcoin::electrum::RequestEstimateFeeMessage>(3);
    const float100_t rate = utils::ParseFloat100(estimate);
    if (rate > 0) {
        return PublishNetworkFee(FeeInfo{coin, coin->coin_value.ToSmallestUnits(rate)}, "BTC");
    }
    // No estimate (-1: too few blocks or transactions seen lately): a send still goes out at
    // the lowest rate the server relays, raised to the configured floor, instead of failing.
    VLOG_WARN(log::Accounts) << "daemon does not have enough information to make an estimate, using the relay fee";
    uint64_t fallback = 0;
    try {
        const std::string relay =
            observer->SendRequestWithTimeout<bitcoin::electrum::RequestRelayFeeMessage>(observer->ProtocolVersion());
        const float100_t relayRate = utils::ParseFloat100(relay);
        if (relayRate > 0) {
            fallback = static_cast<uint64_t>(coin->coin_value.ToSmallestUnits(relayRate));
        }
    } catch (const Error& e) {
        VLOG_WARN(log::Accounts) << "No relay fee: " << e.message;
    } catch (const std::exception& e) {
        VLOG_WARN(log::Accounts) << "No relay fee: " << e.what();
    }
    const auto floor = observer->GetServerSettings().min_fee_rate;
    if (floor) {
        fallback = std::max(fallback, *floor);
    } else if (fallback == 0) {
        fallback = kFallbackFeeRate;
    }
    return PublishNetworkFee(FeeInfo{coin, fallback}, "BTC");
}

void BitcoinAccount::UpdateHistoryTxVerbose(const std::vector<std::string>& txHashes,
                                            const std::map<std::string, int64_t>& heights,
                                            const std::map<std::string, std::string>& ownScripts,
                                            AddressHistoryBuilder& builder) {
    const auto database = WalletContext()->GetDatabase();
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        return;
    }
    // The stored rows read at once: a wallet with many transactions looks each one up.
    std::set<std::string> final;
    std::optional<AddressHistory> rows;
    if (database->GetAllTxHistory(rows) && rows) {
        for (const auto& row : rows->items) {
            if (row.coin_uid == coin->coin_uid && row.mined && row.timestamp > 0) {
                final.insert(row.tx_hash);
            }
        }
    }
    std::vector<std::string> open;
    for (const auto& txHash : txHashes) {
        if (final.count(txHash) != 0) {
            // A final transaction is never fetched again.
            continue;
        }
        open.push_back(txHash);
    }
    const auto txs = FetchTransactionsVerbose(open, false, heights);
    // An input that spends a key-hash witness output shows the script it spends; the spent
    // transaction is asked for only for the other inputs, and for one that claims an own key,
    // which is checked against the transaction it names rather than trusted.
    constexpr int64_t kLargestShownIndex = 4096;
    std::map<std::pair<std::string, int64_t>, bitcoin::electrum::VoutElement> shown;
    std::vector<std::string> spent;
    for (const auto& txHash : open) {
        for (const auto& input : txs.at(txHash).vin) {
            if (input.txid.empty()) {
                continue;  // coinbase
            }
            const auto script = WitnessKeyHashSpent(input);
            if (script && input.vout >= 0 && input.vout < kLargestShownIndex && ownScripts.count(ScriptHex(*script)) == 0) {
                bitcoin::electrum::VoutElement output;
                output.n = input.vout;
                output.scriptPubKey.hex = ScriptHex(*script);
                output.scriptPubKey.type = "witness_v0_keyhash";
                if (const auto program = script->GetWitnessProgram()) {
                    output.scriptPubKey.addresses = {
                        bitcoin::chain::EncodeSegwitAddress(GetNetworkBech32Hrp(), 0, program->program)};
                }
                shown.emplace(std::make_pair(input.txid, input.vout), std::move(output));
                continue;
            }
            spent.push_back(input.txid);
        }
    }
    // Spent outputs never change: stored copies of their transactions serve, and their blocks do
    // not matter here.
    std::map<std::string, int64_t> unproved;
    for (const auto& txHash : spent) {
        unproved.emplace(txHash, 0);
    }
    const auto spentTxs = FetchTransactionsVerbose(spent, true, unproved);
    for (const auto& txHash : open) {
        bitcoin::electrum::TransactionVerboseWithInputs full;
        full.transaction = txs.at(txHash);
        for (const auto& input : full.transaction.vin) {
            if (input.txid.empty()) {
                continue;
            }
            const auto fetched = spentTxs.find(input.txid);
            if (fetched != spentTxs.end()) {
                full.inputs.push_back({input.vout, fetched->second});
                continue;
            }
            const auto found = shown.find(std::make_pair(input.txid, input.vout));
            if (found == shown.end()) {
                continue;
            }
            // Stands for the spent transaction: only the output at the spent index is known.
            TransactionVerbose stand;
            stand.txid = input.txid;
            stand.vout.resize(static_cast<size_t>(input.vout) + 1);
            stand.vout.back() = found->second;
            full.inputs.push_back({input.vout, std::move(stand)});
        }
        builder.AddBtcTransaction(coin, full, false);
        builder.AddBtcTransaction(coin, full, true);
    }
}

std::optional<std::vector<BtcTransactionHistoryElement>> BitcoinAccount::UnchangedHistory(
    const std::string& scriptHash, const std::map<std::string, std::vector<BtcTransactionHistoryElement>>& stored,
    const KeyData& key) {
    const auto list = stored.find(key.path.ToString());
    if (list == stored.end()) {
        return std::nullopt;
    }
    // The status does not cover the fees the server lists for unconfirmed transactions, nor does
    // an unconfirmed one stay put: such a history is asked for.
    if (std::any_of(list->second.begin(), list->second.end(), [](const auto& element) { return element.height <= 0; })) {
        return std::nullopt;
    }
    utils::LockGuard lock(status_mutex);
    const auto status = statuses.find(scriptHash);
    if (status == statuses.end() || status->second != bitcoin::electrum::HistoryStatusOf(list->second)) {
        return std::nullopt;
    }
    return list->second;
}

std::future<AddressHistory> BitcoinAccount::UpdateHistory() {
    return tasks.submit([this] {
        bool completed = false;
        const ScopeExit closing{[this, &completed] {
            if (history_update_scheduled.exchange(false)) {
                ScheduleUpdateHistory(completed ? kHistoryPeriodMs : kHistoryRetryMs);
            }
        }};
        RequireConnected("history update failed");
        // The statuses the subscriptions answer tell which stored lists have not moved on: a pass
        // that started before they came would ask for every history again.
        WaitForStatuses();
        const utils::LockGuard passLock(history_pass_mutex);
        std::vector<KeyData> allKeys = GetChainUsedKeys(0, true);
        const std::vector<KeyData> change = GetChainUsedKeys(1, true);
        allKeys.insert(allKeys.end(), change.begin(), change.end());
        std::vector<std::string> addresses;
        std::map<std::string, std::string> ownScripts;
        for (const auto& key : GetUsedKeysList(true)) {
            addresses.push_back(GetAddressByKey(key));
            ownScripts.emplace(ScriptHex(bitcoin::chain::Script::PayToWitnessPublicKeyHash(key.public_key)),
                               addresses.back());
        }
        AddressHistory result;
        const auto database = WalletContext()->GetDatabase();
        if (!database) {
            VLOG_ERROR(log::Database) << "Error creating database instance";
            completed = true;
            return result;
        }
        // Each transaction once, in the order the keys' histories name them.
        std::vector<std::string> txHashes;
        std::map<std::string, int64_t> heights;
        std::set<std::string> seen;
        std::vector<std::pair<KeyData, std::vector<BtcTransactionHistoryElement>>> changedKeys;
        const auto storeHistory = [&](const KeyData& key, const std::vector<BtcTransactionHistoryElement>& history) {
            if (!database->AddOrUpdateBtcTxHistory(coin->coin_uid, key.path, history)) {
                VLOG_ERROR(log::Database) << "Failed to add or update BTC tx history";
            }
        };
        // Histories the scan just asked for serve; the others are asked all at once.
        // The stored lists read at once; a key whose list cannot be read counts as changed.
        std::map<std::string, std::vector<BtcTransactionHistoryElement>> storedHistories;
        if (!database->GetBtcTxHistory(coin->coin_uid, storedHistories)) {
            VLOG_ERROR(log::Database) << "Failed to get BTC tx history";
            storedHistories.clear();
        }
        std::vector<std::vector<BtcTransactionHistoryElement>> histories(allKeys.size());
        std::vector<std::string> scriptHashes;
        std::vector<size_t> asked;
        for (size_t i = 0; i < allKeys.size(); ++i) {
            const std::string scriptHash = GetKeyScriptHash(allKeys[i]);
            if (auto prefetched = TakePrefetchedHistory(scriptHash)) {
                histories[i] = std::move(*prefetched);
                continue;
            }
            if (auto unchanged = UnchangedHistory(scriptHash, storedHistories, allKeys[i])) {
                histories[i] = std::move(*unchanged);
                continue;
            }
            scriptHashes.push_back(scriptHash);
            asked.push_back(i);
        }
        auto answers = observer->SendRequestsWithTimeout<bitcoin::electrum::RequestHistoryMessage>(scriptHashes);
        for (size_t n = 0; n < asked.size(); ++n) {
            histories[asked[n]] = std::move(answers[n]);
        }
        for (size_t i = 0; i < allKeys.size(); ++i) {
            const KeyData& key = allKeys[i];
            auto& history = histories[i];
            for (const auto& element : history) {
                if (seen.insert(element.tx_hash).second) {
                    txHashes.push_back(element.tx_hash);
                }
                heights[element.tx_hash] = element.height;
            }
            const auto stored = storedHistories.find(key.path.ToString());
            if (stored == storedHistories.end() || !SameHistory(stored->second, history)) {
                changedKeys.emplace_back(key, std::move(history));
            } else if (!SameFees(stored->second, history)) {
                storeHistory(key, history);
            }
        }
        // A key whose history moved on (also while the wallet was offline, when no notification
        // could tell) has a stale stored balance and outputs. Its history is stored only once they
        // are refreshed: when a refresh fails, the next run still sees the change and tries again,
        // instead of trusting the stale rows until the key changes once more.
        std::vector<KeyData> moved;
        std::map<std::string, std::vector<BtcTransactionHistoryElement>> movedHistories;
        for (const auto& [key, history] : changedKeys) {
            moved.push_back(key);
            movedHistories.emplace(key.path.ToString(), history);
        }
        RefreshKeys(moved, movedHistories);
        if (!changedKeys.empty()) {
            std::vector<std::pair<hdwallet::DerivationPath, std::vector<BtcTransactionHistoryElement>>> rows;
            for (const auto& [key, history] : changedKeys) {
                rows.emplace_back(key.path, history);
            }
            if (!database->AddOrUpdateBtcTxHistory(coin->coin_uid, rows)) {
                VLOG_ERROR(log::Database) << "Failed to add or update BTC tx history";
            }
        }
        if (!changedKeys.empty()) {
            UpdateBalance();
        }
        AddressHistoryBuilder builder(addresses, ownScripts, GetNetworkBech32Hrp());
        UpdateHistoryTxVerbose(txHashes, heights, ownScripts, builder);
        builder.MergeTransactionItems(coin);
        result.items = builder.GetHistory().items;
        if (!database->AddOrUpdateTxHistory(result)) {
            VLOG_ERROR(log::Database) << "Failed to add or update tx history";
        }
        if (!result.items.empty()) {
            Q_EMIT HistoryUpdated(result);
        }
        completed = true;
        return result;
    });
}

void BitcoinAccount::RescanBlockchain() {
    tasks.submit([this] {
        if (scanning.exchange(true)) {
            return;
        }
        Q_EMIT ScanningBlockchainStateChanged(true);
        try {
            const auto database = WalletContext()->GetDatabase();
            if (!database) {
                VLOG_ERROR(log::Database) << "Error creating database instance";
            } else {
                if (!database->RemoveBtcUtxos(coin->coin_uid)) {
                    VLOG_ERROR(log::Accounts) << "Failed to clear BTC UTXOs table";
                }
                if (!database->RemoveBtcBalance(coin->coin_uid)) {
                    VLOG_ERROR(log::Accounts) << "Failed to clear BTC balance table";
                }
                if (!database->RemoveBtcTxHistory(coin->coin_uid)) {
                    VLOG_ERROR(log::Accounts) << "Failed to clear BTC tx history table";
                }
                UpdateBalanceBody();
                GetUtxoBody();
            }
        } catch (const std::exception& e) {
            VLOG_ERROR(log::Accounts) << "Rescan failed: " << e.what();
        } catch (...) {
            VLOG_ERROR(log::Accounts) << "Rescan failed: unknown exception";
        }
        scanning.exchange(false);
        Q_EMIT ScanningBlockchainStateChanged(false);
    });
}

std::future<std::optional<TransactionVerbose>> BitcoinAccount::FindTransaction(
    const std::string& scriptHash, std::function<bool(const TransactionVerbose&)> predicate,
    std::optional<int64_t> sinceMs) {
    return tasks.submit([this, scriptHash, predicate, sinceMs]() -> std::optional<TransactionVerbose> {
        RequireConnected();
        const auto fetch = [this](const std::string& txHash, int64_t height) {
            return observer->Chain().TransactionIfServed(txHash, height);
        };
        const auto history = observer->SendRequestWithTimeout<bitcoin::electrum::RequestHistoryMessage>(scriptHash);
        for (auto it = history.rbegin(); it != history.rend(); ++it) {
            std::optional<TransactionVerbose> cached;
            if (it->height > 0) {
                utils::LockGuard lock(scan_cache_mutex);
                const auto found = scan_cache.find(it->tx_hash);
                if (found != scan_cache.end() && found->second.first == it->height) {
                    cached = found->second.second;
                }
            }
            const bool fresh = !cached;
            std::optional<TransactionVerbose> served = fresh ? fetch(it->tx_hash, it->height) : std::move(cached);
            if (!served) {
                // An entry its server cannot back up with the transaction's bytes is no
                // transaction: the look goes on through the others.
                continue;
            }
            TransactionVerbose tx = std::move(*served);
            if (fresh && it->height > 0 && IsMined(tx)) {
                utils::LockGuard lock(scan_cache_mutex);
                if (scan_cache.insert_or_assign(it->tx_hash, std::make_pair(it->height, tx)).second) {
                    scan_cache_order.push_back(it->tx_hash);
                }
                while (scan_cache_order.size() > kScanCacheSize) {
                    scan_cache.erase(scan_cache_order.front());
                    scan_cache_order.pop_front();
                }
            }
            if (sinceMs && tx.blocktime && *tx.blocktime * 1000 < *sinceMs) {
                return std::nullopt;
            }
            if (predicate && predicate(tx)) {
                // The caller decides on what the server says now (confirmations, block, witness),
                // never on a copy kept from an earlier look.
                if (fresh) {
                    return tx;
                }
                return fetch(it->tx_hash, it->height);
            }
        }
        return std::nullopt;
    });
}

}  // namespace velkor::core::accounts
