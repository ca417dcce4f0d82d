// The account's keys and addresses: the receive address, the used keys of both chains checked with
// the server, swap keys, and the subscriptions to their script hashes.

#include "core/accounts/BitcoinAccount.h"

#include "app/utils/Log.h"
#include "app/utils/ThreadPool.h"
#include "app/utils/WalletRunState.h"
#include "core/Error.h"
#include "core/IWalletContext.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/RequestHistoryMessage.h"
#include "core/bitcoin/electrum/ScriptHash.h"
#include "core/bitcoin/electrum/SubscribeScriptHashMessage.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/hdwallet/AddressState.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletState.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/hdwallet/KeyRequest.h"
#include "core/identity/WalletId.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace velkor::core::accounts {

namespace {

using bitcoin::chain::Script;
using bitcoin::electrum::BtcTransactionHistoryElement;
using hdwallet::KeyData;
using hdwallet::KeyRequest;
using hdwallet::KeyStore;

// A prefetched history older than this is asked again: the scan it was asked for has long run.
constexpr auto kPrefetchLifetime = std::chrono::seconds(5);

}  // namespace

// ---- keys and addresses --------------------------------------------------------------------

std::string BitcoinAccount::GetBech32Hrp(bool testnet) const {
    return testnet ? kTestnetHrp : kMainnetHrp;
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
    utils::LockGuard lock(address_mutex);
    if (!address || address->empty()) {
        return std::nullopt;
    }
    return address;
}

KeyStore::UpdateResult BitcoinAccount::UpdateKeyFunc(const KeyData& key) {
    const KeyStore::UpdateResult failure{false, false, false, false};
    try {
        const auto database = WalletContext()->GetDatabase();
        if (!database) {
            VLOG_ERROR(log::Database) << "Error creating database instance";
            return failure;
        }
        std::optional<std::vector<BtcTransactionHistoryElement>> stored;
        if (!database->GetBtcTxHistory(coin->coin_uid, key.path, stored)) {
            VLOG_ERROR(log::Accounts) << "Failed to get BTC tx history";
            stored.reset();
        }
        if (stored && !stored->empty()) {
            return {true, true, true, false};
        }
        if (observer == nullptr || !connected.load()) {
            return failure;
        }
        const std::string scriptHash = GetKeyScriptHash(key);
        const auto prefetched = TakePrefetchedHistory(scriptHash);
        const auto history = prefetched ? *prefetched
                                         : observer->SendRequestWithTimeout<bitcoin::electrum::RequestHistoryMessage>(scriptHash);
        if (stored && !history.empty()) {
            // The key was known without history and has been paid since: what the store holds of
            // its balance and outputs is out of date. Refreshed before the history is stored, so
            // that a failure here is retried on the next check.
            GetBalance(key, true);
            GetUTXOs(key, true);
        }
        // An unchanged list (a key still without history) is not written again.
        const bool same = stored && stored->size() == history.size() &&
                          std::equal(stored->begin(), stored->end(), history.begin(), [](const auto& a, const auto& b) {
                              return a.tx_hash == b.tx_hash && a.height == b.height && a.fee == b.fee;
                          });
        if (!same && !database->AddOrUpdateBtcTxHistory(coin->coin_uid, key.path, history)) {
            VLOG_ERROR(log::Accounts) << "Failed to add or update BTC tx history";
        }
        const bool used = !history.empty();
        return {true, used, used, false};
    } catch (const Error& e) {
        VLOG_WARN(log::Accounts) << "Key update failed: " << e.message;
    } catch (const std::exception& e) {
        VLOG_WARN(log::Accounts) << "Key update failed: " << e.what();
    } catch (...) {
        VLOG_WARN(log::Accounts) << "Key update failed: unknown exception";
    }
    return failure;
}

std::vector<KeyData> BitcoinAccount::GetChainUsedKeys(int change, bool includeLocked, bool* complete) {
    hdwallet::DerivationPath path = coin->GetDerivationPath();
    if (!path.SetChange(change)) {
        throw std::runtime_error(change == 0 ? "failed to set category index" : "failed to set change index");
    }
    // The stored lists, read at once once the prefetch below has stored what it learned: a key
    // whose list shows it used needs no other look, and the scan checks every key of the chain up
    // to the gap after the last used one.
    std::map<std::string, std::vector<BtcTransactionHistoryElement>> used;
    // A key that cannot be checked while it is created ends the scan with no keys at all; one
    // that cannot be re-checked keeps what was known of it.
    const auto update = [this, complete, &used](const KeyData& key) {
        // A list once non-empty stays so (a rescan that clears the lists makes no key unused).
        const auto stored = used.find(key.path.ToString());
        if (stored != used.end() && !stored->second.empty()) {
            return KeyStore::UpdateResult{true, true, true, false};
        }
        const KeyStore::UpdateResult result = UpdateKeyFunc(key);
        if (!result.ok && complete != nullptr) {
            *complete = false;
        }
        return result;
    };
    try {
        const utils::LockGuard run(prefetch_run_mutex);
        bool first = false;
        {
            utils::LockGuard lock(prefetch_mutex);
            first = prefetched_chains.count(change) == 0;
        }
        if (first) {
            PrefetchChainHistories(path);
            utils::LockGuard lock(prefetch_mutex);
            prefetched_chains.insert(change);
        }
    } catch (const std::exception& e) {
        // The scan asks each key itself.
        VLOG_WARN(log::Accounts) << "History prefetch failed: " << e.what();
    }
    if (const auto database = WalletContext()->GetDatabase()) {
        if (!database->GetBtcTxHistory(coin->coin_uid, used)) {
            used.clear();
        }
    }
    KeyRequest request;
    request.SetPath(path).SetCoin(coin).SetIncludeLocked(includeLocked).SetUpdateFunc(update);
    auto lock = hd_wallet->Lock();
    return lock->GetCoinUsedKeys(request);
}

std::optional<std::vector<BtcTransactionHistoryElement>> BitcoinAccount::TakePrefetchedHistory(
    const std::string& scriptHash) {
    utils::LockGuard lock(prefetch_mutex);
    const auto found = prefetched_histories.find(scriptHash);
    if (found == prefetched_histories.end()) {
        return std::nullopt;
    }
    std::optional<std::vector<BtcTransactionHistoryElement>> history;
    if (std::chrono::steady_clock::now() - found->second.first < kPrefetchLifetime) {
        history = std::move(found->second.second);
    }
    prefetched_histories.erase(found);
    return history;
}

void BitcoinAccount::PrefetchChainHistories(const hdwallet::DerivationPath& chain) {
    if (observer == nullptr || !connected.load()) {
        return;
    }
    const auto database = WalletContext()->GetDatabase();
    if (!database) {
        return;
    }
    constexpr int32_t kWindow = 64;
    // The keys the scan checks, from the last used index known (-1 for none).
    const auto scanEnd = [](int32_t lastUsed) {
        return std::max(static_cast<int32_t>(hdwallet::HDWallet::kFirstScanKeys),
                        lastUsed + static_cast<int32_t>(hdwallet::HDWallet::kUsedKeyGap));
    };
    std::map<std::string, std::vector<BtcTransactionHistoryElement>> storedHistories;
    if (!database->GetBtcTxHistory(coin->coin_uid, storedHistories)) {
        return;
    }
    int32_t lastUsed = -1;
    for (int32_t start = 0, end = 0; start < scanEnd(lastUsed); start = end) {
        // No further than the scan checks from what is known used: a history asked past it is
        // one nobody reads.
        end = std::min(start + kWindow, scanEnd(lastUsed));
        std::vector<std::string> scriptHashes;
        std::vector<int32_t> indexes;
        std::vector<hdwallet::DerivationPath> paths;
        std::vector<bool> unknown;
        for (int32_t index = start; index < end; ++index) {
            hdwallet::DerivationPath path = chain;
            if (!path.SetAddressIndex(index)) {
                return;
            }
            KeyRequest request;
            request.SetCoin(coin).SetDeriveOnly(true).SetPath(path);
            std::optional<KeyData> key;
            {
                auto lock = hd_wallet->Lock();
                key = lock->GetCoinKeyData(request);
            }
            if (!key) {
                return;
            }
            const auto stored = storedHistories.find(key->path.ToString());
            if (stored != storedHistories.end() && !stored->second.empty()) {
                lastUsed = index;
                continue;
            }
            scriptHashes.push_back(GetKeyScriptHash(*key));
            indexes.push_back(index);
            paths.push_back(key->path);
            unknown.push_back(stored == storedHistories.end());
        }
        auto histories = observer->SendRequestsWithTimeout<bitcoin::electrum::RequestHistoryMessage>(scriptHashes);
        // A key never seen before gets its history stored here, all in one write; one known
        // without history is left to the scan's check, which refreshes its balance and outputs
        // first when it has been paid since.
        std::vector<std::pair<hdwallet::DerivationPath, std::vector<BtcTransactionHistoryElement>>> first;
        for (size_t i = 0; i < histories.size(); ++i) {
            if (unknown[i]) {
                first.emplace_back(paths[i], histories[i]);
            }
        }
        if (!first.empty() && !database->AddOrUpdateBtcTxHistory(coin->coin_uid, first)) {
            VLOG_ERROR(log::Accounts) << "Failed to add or update BTC tx history";
        }
        const auto now = std::chrono::steady_clock::now();
        utils::LockGuard lock(prefetch_mutex);
        for (size_t i = 0; i < histories.size(); ++i) {
            if (!histories[i].empty()) {
                lastUsed = std::max(lastUsed, indexes[i]);
            }
            prefetched_histories[scriptHashes[i]] = {now, std::move(histories[i])};
        }
    }
}

std::vector<KeyData> BitcoinAccount::GetUsedKeysList(bool includeLocked, bool requireComplete) {
    // Held over the scan as well: the receive address cannot move on between the scan and the look
    // at the current key, so a key just paid is either still the current one or already marked
    // used, and never missing from the list.
    utils::LockGuard lock(key_mutex);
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
    return tasks.submit([this, category]() -> std::shared_ptr<hdwallet::KeyDataGuard> {
        auto guard = GetKeyDataGuard(category);
        const KeyData key = *guard->GetKeyData();
        tasks.submit([this, key] { SubscribeUpdates(key); });
        hdwallet::AddressState state(*guard);
        state.SetSwapLocked(true);
        hdwallet::HDWalletState states(WalletContext()->GetDatabaseSettings());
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
    return tasks.submit([this, path]() -> std::shared_ptr<hdwallet::KeyDataGuard> {
        auto guard = FindKeyDataGuard(path);
        if (guard) {
            const KeyData key = *guard->GetKeyData();
            tasks.submit([this, key] { SubscribeUpdates(key); });
        }
        return guard;
    });
}

void BitcoinAccount::ScheduleUpdateAddress(uint64_t ms) {
    Q_EMIT ScheduleOperation(ms, [this] { UpdateAddress(); });
}

void BitcoinAccount::RetryUpdateAddress() {
    if (address_retry_scheduled.exchange(true)) {
        return;
    }
    const uint64_t pause = address_retry_ms.load();
    address_retry_ms.store(std::min(pause * 2, kAddressRetryMaxMs));
    Q_EMIT ScheduleOperation(pause, [this] {
        address_retry_scheduled.store(false);
        UpdateAddress();
    });
}

void BitcoinAccount::UpdateAddress() {
    tasks.submit([this] {
        // Which receive key is still free only the server can tell, and without it the walk fails
        // at the first key not known to be used. The connection starts an update of its own, so
        // an update asked before it (the side bar asks at start) waits for that one: no failure
        // to log, no retry, and the address shown so far stays.
        if (!connected.load()) {
            return;
        }
        try {
            utils::UniqueLock keyLock(key_mutex);
            {
                utils::LockGuard lock(address_mutex);
                address.reset();
            }
            // The release unlocks the old key and marks it for a re-check, so a key that was paid
            // meanwhile counts as used in the next scan and the address moves on.
            key_guard.reset();
            key_guard = GetKeyDataGuard(coins::CategoryIndexType::Receive);
            const KeyData key = *key_guard->GetKeyData();
            // The walk takes a key whose check failed (the server did not answer in time) as
            // free. It may be the key just paid, whose notification came once and will not come
            // again: the address would stay on it until the next payment. Such a key is shown
            // for now and the walk is tried again.
            const bool unchecked = key.needs_update.load();
            tasks.submit([this, key] { SubscribeUpdates(key); });
            const std::string text = GetAddressByKey(key);
            {
                utils::LockGuard lock(address_mutex);
                address = text;
            }
            keyLock.unlock();
            if (text.empty()) {
                RetryUpdateAddress();
                return;
            }
            if (unchecked) {
                RetryUpdateAddress();
            } else {
                address_retry_ms.store(kAddressRetryMs);
            }
            UpdateBalance();
            Q_EMIT AddressUpdated(text);
        } catch (const std::exception& e) {
            VLOG_WARN(log::Accounts) << "Address update failed: " << e.what();
            // Every failed update used to start a retry of its own every 3 s: while the server
            // was away the retries multiplied, each opening the store twice.
            RetryUpdateAddress();
        }
    });
}

std::future<IAccount::Addresses> BitcoinAccount::GetAllAddresses() {
    return tasks.submit([this] { return GetUsedAddresses(false); });
}

void BitcoinAccount::RequestAllAddresses(QUuid uuid) {
    tasks.submit([this, uuid] { Q_EMIT ResponseAllAddresses(uuid, GetUsedAddresses(false)); });
}

void BitcoinAccount::SubscribeUsedKeys() {
    uint64_t generation = 0;
    {
        utils::LockGuard lock(status_mutex);
        generation = status_generation;
    }
    // However it ends, the looks waiting for the answers go on: with what was answered, or asking
    // the server themselves.
    struct Answered {
        BitcoinAccount& account;
        uint64_t generation;
        ~Answered() {
            {
                utils::LockGuard lock(account.status_mutex);
                if (generation == account.status_generation) {
                    account.statuses_ready = generation;
                }
            }
            account.statuses_changed.notify_all();
        }
    } answered{*this, generation};
    RequireConnected();
    std::vector<std::string> scriptHashes;
    for (const auto& key : GetUsedKeysList(true)) {
        scriptHashes.push_back(GetKeyScriptHash(key));
    }
    if (utils::WalletRunState::IsStopping(WalletContext()->GetWalletId().text)) {
        return;
    }
    // Sent together, each answer kept: a history pass finds in them which histories have not
    // moved on since they were stored.
    try {
        const auto answers =
            observer->SendRequestsWithTimeout<bitcoin::electrum::SubscribeScriptHashMessage>(scriptHashes);
        utils::LockGuard lock(status_mutex);
        if (generation != status_generation) {
            return;
        }
        for (size_t i = 0; i < answers.size(); ++i) {
            // A notification handled meanwhile is newer than the answer.
            statuses.emplace(scriptHashes[i], answers[i]);
        }
    } catch (const std::exception& e) {
        // The subscriptions not answered are sent again without waiting: every used key stays
        // watched, and a history pass asks for each history.
        VLOG_WARN(log::Accounts) << "Subscription failed: " << e.what();
        if (!connected.load() || utils::WalletRunState::IsStopping(WalletContext()->GetWalletId().text)) {
            return;
        }
        for (const auto& scriptHash : scriptHashes) {
            observer->SubscribeScriptHash(scriptHash);
        }
    }
}

void BitcoinAccount::SubscribeUpdates(const KeyData& key) {
    SubscribeKeys({key});
}

void BitcoinAccount::SubscribeKeys(const std::vector<KeyData>& keys) {
    RequireConnected();
    uint64_t generation = 0;
    {
        utils::LockGuard lock(status_mutex);
        generation = status_generation;
    }
    std::vector<std::string> scriptHashes;
    for (const auto& key : keys) {
        scriptHashes.push_back(GetKeyScriptHash(key));
    }
    std::vector<std::string> answers;
    try {
        answers = observer->SendRequestsWithTimeout<bitcoin::electrum::SubscribeScriptHashMessage>(scriptHashes);
    } catch (const Error& e) {
        // The subscriptions went out; only their answers are missing, and the notifications still
        // come.
        VLOG_WARN(log::Accounts) << "Subscription not answered: " << e.message;
        return;
    } catch (const std::exception& e) {
        VLOG_WARN(log::Accounts) << "Subscription not answered: " << e.what();
        return;
    }
    // A key paid before the server registered its subscription gets no notification of that
    // payment: the answer is the only word of it. Left unread, a receive key paid that early
    // stayed unused: its stored balance and history were never refreshed and its address stayed
    // the one shown.
    std::vector<std::string> moved;
    {
        utils::LockGuard lock(status_mutex);
        if (generation != status_generation) {
            return;
        }
        for (size_t i = 0; i < answers.size(); ++i) {
            const auto known = statuses.find(scriptHashes[i]);
            if (known != statuses.end() && known->second == answers[i]) {
                continue;
            }
            if (answers[i] != "null") {
                moved.push_back(scriptHashes[i]);
            }
            // A notification handled meanwhile is newer than the answer.
            statuses.emplace(scriptHashes[i], answers[i]);
        }
    }
    for (const auto& scriptHash : moved) {
        RefreshNotifiedKey(scriptHash);
    }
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

}  // namespace velkor::core::accounts
