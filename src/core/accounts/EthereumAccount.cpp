/*
 * Runs one wallet's account on an Ethereum-type chain: it derives the address, polls balance and
 * history, builds and signs payments, broadcasts them and records them. A connection event starts
 * the address, nonce, balance and history work; two timed polls then re-arm themselves as their
 * passes finish. Public calls queue work on the task pool and hand back futures or signals, while
 * the Body methods do the work inside a task that is already running. The address and the key
 * guard sit behind mutexes, and the last balance, fee and nonces are kept in the value cache. A
 * payment must be built and signed before it can be broadcast, and is recorded after that.
 */
#include "core/accounts/EthereumAccount.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "app/utils/ThreadPool.h"
#include "app/utils/ValueCache.h"
#include "core/IWalletContext.h"
#include "core/accounts/AddressHistoryBuilder.h"
#include "core/accounts/EthereumTransfer.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/ethereum/EthereumObserver.h"
#include "core/ethereum/aleth/Address.h"
#include "core/ethereum/etherscan/RequestEthContractHistoryResult.h"
#include "core/ethereum/etherscan/RequestEthHistoryResult.h"
#include "core/ethereum/solidity/AbstractType.h"
#include "core/ethereum/web3/BuildRequestText.h"
#include "core/ethereum/web3/RequestBalanceAt.h"
#include "core/ethereum/web3/RequestBalanceLatest.h"
#include "core/ethereum/web3/RequestBalancePending.h"
#include "core/ethereum/web3/RequestBlockNumberResult.h"
#include "core/ethereum/web3/RequestBlockTimestamp.h"
#include "core/ethereum/web3/RequestBroadcastTransactionResult.h"
#include "core/ethereum/web3/RequestContractBalancePending.h"
#include "core/ethereum/web3/RequestEstimateGas.h"
#include "core/ethereum/web3/RequestSimulatedGas.h"
#include "core/ethereum/web3/RequestGasPriceResult.h"
#include "core/ethereum/web3/RequestTransactionByHash.h"
#include "core/ethereum/web3/RequestTransactionReceiptByHash.h"
#include "core/ethereum/web3/RequestTxBlockNumberByHash.h"
#include "core/ethereum/web3/RequestNonceResultLatest.h"
#include "core/ethereum/web3/RequestNonceResultPending.h"
#include "core/hdwallet/AddressState.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletState.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/hdwallet/KeyData.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/hdwallet/KeyRequest.h"
#include "core/identity/WalletId.h"
#include "core/transaction/EthBuildParams.h"
#include "core/transaction/EthBuildResult.h"
#include "core/transaction/EthSendResult.h"
#include "protocol/ethereum/SwapContract.h"

#include <QTimer>

namespace velkor::core::accounts {

namespace {

constexpr uint64_t kFirstUpdateDelayMs = 1000;
constexpr uint64_t kBalancePeriodMs = 15000;
// Three minutes pass after a history run that stored its items, but ten seconds after one that
// failed, so a short outage doesn't leave the list stale for a whole period.
constexpr uint64_t kHistoryPeriodMs = 180000;
constexpr uint64_t kHistoryRetryMs = 10000;
// Blocks re-read below the highest stored one: rows of blocks that were replaced since the last
// run are read again, and the store's upsert by hash absorbs the repeats.
constexpr uint64_t kHistoryOverlapBlocks = 50;

}  // namespace

// Never returns null: an account without a wallet, or a database that can't be made, ends in the
// exception, so callers use the result unchecked.
std::shared_ptr<database::IVelkorDatabase> EthereumAccount::OpenDatabase() const {
    auto database = wallet != nullptr ? database::sql::MakeVelkorDatabase(WalletContext()->GetDatabaseSettings()) : nullptr;
    if (!database) {
        VLOG_ERROR(velkor::log::Database) << "Failed to get an instance of the database class";
        throw std::runtime_error("Failed to get an instance of the database class");
    }
    return database;
}

EthereumAccount::EthereumAccount(wallet::Wallet* wallet, hdwallet::HDWalletWrapper* hdWallet,
                                 std::shared_ptr<coins::Coin> coin, ethereum::EthereumObserver* observer,
                                 thread_pool* pool, QObject* parent)
    : IAccount(wallet, hdWallet, std::move(coin), pool, parent), observer(observer) {
    // Qt has to know the type by name before it can carry it in a queued signal or a QVariant.
    qRegisterMetaType<TransactionData>("velkor::core::accounts::EthereumAccount::TransactionData");
    if (observer != nullptr) {
        FollowConnection(observer);
        // Queued, and through the virtual slots, so a subclass's override is reached.
        connect(observer, &network::INetworkService::Connected, this, [this] { OnEthereumObserverConnected(); },
                Qt::QueuedConnection);
        connect(observer, &network::INetworkService::Disconnected, this,
                [this] { OnEthereumObserverDisconnected(); }, Qt::QueuedConnection);
    }
    // Passes end on pool threads, but the timer has to start in the account's own thread, which
    // runs an event loop. The queued connection makes that hop.
    connect(this, &EthereumAccount::ScheduleOperation, this, &EthereumAccount::OnScheduleOperation,
            Qt::QueuedConnection);
}

// Queued tasks capture this and use the members, so they have to finish before the members go. The
// flag drops first, so a task that asks meanwhile sees the account as offline.
EthereumAccount::~EthereumAccount() {
    connected = false;
    if (pool != nullptr) {
        tasks.Wait();
    }
}

bool EthereumAccount::IsConnected() const { return connected.load(); }

// A connection is all it takes to count as synced here; no block height is compared.
bool EthereumAccount::IsSynced() const { return IsConnected(); }

bool EthereumAccount::IsReady() const { return IsConnected() && IsSynced() && !IsScanningBlockchain(); }

network::ICoinNetworkObserver* EthereumAccount::GetNetworkObserver() const {
    return observer;
}

// The coin uid keeps accounts of one wallet apart in the shared cache: uid "abc" and item
// "Balance" give "Account::abc::Balance".
std::string EthereumAccount::CacheKey(const std::string& item) const {
    return "Account::" + coin->coin_uid + "::" + item;
}

std::string EthereumAccount::WalletIdText() const {
    return wallet != nullptr ? WalletContext()->GetWalletId().text : std::string();
}

// Tasks call this before their requests so that they fail at once with a readable text. It tells
// the state at this moment only: the connection can still drop before the request that follows,
// which then fails by itself.
void EthereumAccount::CheckObserver(const std::string& text) const {
    if (observer == nullptr || observer->GetConnectionState() != network::INetworkService::ConnectionState::Connected) {
        throw std::runtime_error(text);
    }
}

// Works on a copy taken under the lock, so the address can't change between the check and the
// return. It throws until UpdateAddress has stored an address, and again after a key fetch has
// failed.
std::string EthereumAccount::RequireAddress(const std::string& text) const {
    auto current = GetCurrentAddress();
    if (!current || current->empty()) {
        throw std::runtime_error(text);
    }
    return *current;
}

// The address task is queued ahead of the nonce reads because those need an address. Their futures
// are dropped: what matters is that the nonces land in the value cache.
void EthereumAccount::OnEthereumObserverConnected() {
    connected = true;
    UpdateAddress();
    GetNonceUnconfirmed();
    GetNonceConfirmed();
    ScheduleUpdateBalance(kFirstUpdateDelayMs);
    // The first pass runs as soon as the account is connected: after a start, what came or went
    // while the wallet was closed is listed with the balance that shows it.
    ScheduleUpdateHistory(0);
}

// The polls aren't stopped here. Their passes fail in the connection check and re-arm themselves,
// so they pick up again once the observer is back. Address and cached values stay readable
// offline.
void EthereumAccount::OnEthereumObserverDisconnected() { connected = false; }

// Giving this as the timer's context runs the function in the account's thread and cancels it if
// the account is destroyed first.
void EthereumAccount::OnScheduleOperation(uint64_t delayMs, std::function<void()> function) {
    QTimer::singleShot(std::chrono::milliseconds(delayMs), this, std::move(function));
}

// The flag marks a scheduled pass in flight. A timer that fires while it is up does nothing, so
// slow answers from the node don't pile up passes.
void EthereumAccount::ScheduleUpdateBalance(uint64_t delayMs) {
    Q_EMIT ScheduleOperation(delayMs, [this] {
        if (!balance_update_scheduled.exchange(true)) {
            UpdateBalance();
            // The balance poll is when the account learns of new blocks: a sent row turns mined
            // with its block, not at the next history pass.
            QueueSentPaymentsCheck([this] { ConfirmSentTransactions(); });
        }
    });
}

// Works as the balance schedule does, with a flag of its own: a long history pass doesn't hold up
// the balance poll.
void EthereumAccount::ScheduleUpdateHistory(uint64_t delayMs) {
    Q_EMIT ScheduleOperation(delayMs, [this] {
        if (!history_update_scheduled.exchange(true)) {
            UpdateHistory();
        }
    });
}

// Direct calls of UpdateBalanceBody end here too. When no scheduled pass is in flight the flag is
// down, and such a call starts no extra timer. When one is, whichever finishes first takes the
// flag down and re-arms, and the other finds nothing to do.
void EthereumAccount::FinishScheduledBalanceUpdate() {
    if (balance_update_scheduled.exchange(false)) {
        ScheduleUpdateBalance(kBalancePeriodMs);
    }
}

// The flag is tested and cleared in one step, so two passes that end together can't both re-arm
// the timer.
void EthereumAccount::FinishScheduledHistoryUpdate(bool done) {
    if (history_update_scheduled.exchange(false)) {
        ScheduleUpdateHistory(done ? kHistoryPeriodMs : kHistoryRetryMs);
    }
}

// Takes the coin's own path and sets its change index to the category. Never returns null: a bad
// index, a missing HD wallet or a missing key all throw.
std::shared_ptr<hdwallet::KeyDataGuard> EthereumAccount::GetKeyData(coins::CategoryIndexType category) {
    hdwallet::DerivationPath path = coin->GetDerivationPath();
    if (!path.SetChange(static_cast<int32_t>(category))) {
        throw std::runtime_error("failed to set category index");
    }
    std::shared_ptr<hdwallet::KeyDataGuard> guard;
    if (hd_wallet != nullptr) {
        // The wallet lock lasts for the fetch alone; the guard that comes back is used after it
        // has been released.
        auto lock = hd_wallet->Lock();
        guard = lock->GetCoinKeyDataGuard(hdwallet::KeyRequest().SetPath(path).SetCoin(coin).SetPersistLock(false));
    }
    if (!guard) {
        throw std::runtime_error("failed to get key data");
    }
    return guard;
}

std::string EthereumAccount::GetAddressByKey(const hdwallet::KeyData& key) const {
    const dev::bytes publicKey = key.public_key.size() == 33 ? key.public_key : dev::bytes(33, 0);
    return "0x" + dev::toHex(dev::toAddress(dev::toPublic(publicKey)).AsBytes());
}

// Returns a copy, so callers hold no reference to a value that UpdateAddress may replace on
// another thread.
std::optional<std::string> EthereumAccount::GetCurrentAddress() const {
    utils::LockGuard lock(address_mutex);
    return address;
}

// Fetches the receive key again and derives the address from it. When both locks are needed,
// key_mutex is taken before address_mutex; code that takes the two in the other order could
// deadlock with this task.
void EthereumAccount::UpdateAddress() {
    tasks.submit([this] {
        {
            utils::LockGuard keyLock(key_mutex);
            // The address stays readable while the key is fetched again: a send built meanwhile
            // must not fail for want of an address that is about to come back unchanged.
            key_guard.reset();
            try {
                key_guard = GetKeyData(coins::CategoryIndexType::Receive);
            } catch (...) {
                // With no key to sign for it, the old address must not stay on show. It is cleared
                // first, and the error then goes on to the task's caller.
                utils::LockGuard lock(address_mutex);
                address.reset();
                throw;
            }
            std::optional<std::string> text;
            if (key_guard->GetKeyData()) {
                text = GetAddressByKey(*key_guard->GetKeyData());
            }
            // The address lock is held for the assignment alone, so readers don't wait for the key
            // fetch.
            utils::LockGuard lock(address_mutex);
            address = text;
        }
        // Both locks are free by now, so a handler of AddressUpdated may ask for the address
        // without blocking on this task.
        const auto current = GetCurrentAddress();
        if (current) {
            UpdateBalance();
            Q_EMIT AddressUpdated(*current);
        }
    });
}

// Such an account has a single address, so the list holds one entry, or none before the first
// derivation.
std::future<IAccount::Addresses> EthereumAccount::GetAllAddresses() {
    return tasks.submit([this] {
        const auto current = GetCurrentAddress();
        return current ? Addresses{*current} : Addresses{};
    });
}

// Same answer as GetAllAddresses, but sent as a signal. The uuid comes back with it so that a
// listener can tell its own request from others.
void EthereumAccount::RequestAllAddresses(QUuid uuid) {
    tasks.submit([this, uuid] {
        const auto current = GetCurrentAddress();
        Q_EMIT ResponseAllAddresses(uuid, current ? Addresses{*current} : Addresses{});
    });
}

// Hands out a key for a swap and marks it as locked in the database first. A failed fetch throws,
// while a state that could not be saved gives null, so the caller has to handle both.
std::future<std::shared_ptr<hdwallet::KeyDataGuard>> EthereumAccount::GetSwapKeyDataGuard(
    coins::CategoryIndexType category) {
    return tasks.submit([this, category]() -> std::shared_ptr<hdwallet::KeyDataGuard> {
        auto guard = GetKeyData(category);
        if (!guard) {
            return guard;
        }
        // The lock is saved before the guard's release behaviour is changed. If saving fails, the
        // guard is dropped with its release settings as they were, and no swap gets a key whose
        // lock isn't on record.
        hdwallet::AddressState state(guard);
        state.SetSwapLocked(true);
        if (wallet == nullptr || !hdwallet::HDWalletState(WalletContext()->GetDatabaseSettings()).SaveState(coin->coin_uid, state)) {
            return nullptr;
        }
        // The key stays swap-locked in the store after the guard is released.
        guard->SetUnlockOnRelease(false);
        guard->SetRemoveStateOnRelease(false);
        return guard;
    });
}

// Looks a key up by the exact path given, without setting a change index as GetKeyData does.
// Nothing found is an error here, not a null result.
std::future<std::shared_ptr<hdwallet::KeyDataGuard>> EthereumAccount::FindSwapKeyDataGuard(
    const hdwallet::DerivationPath& path) {
    return tasks.submit([this, path] {
        std::shared_ptr<hdwallet::KeyDataGuard> guard;
        if (hd_wallet != nullptr) {
            auto lock = hd_wallet->Lock();
            guard = lock->FindCoinKeyDataGuard(hdwallet::KeyRequest().SetPath(path).SetCoin(coin));
        }
        if (!guard) {
            throw std::runtime_error("failed to find key data");
        }
        return guard;
    });
}

// Gives the nonce for the next transaction: the larger of the pending and the latest count. A node
// whose pool view lags may answer pending 7 and latest 9; using 7 would be refused as already
// spent, so 9 is taken.
uint256_t EthereumAccount::FetchNonce(const std::string& from, std::optional<uint256_t>* pending,
                                      std::optional<uint256_t>* latest) {
    // The tag picks the request type at compile time. A caller that passes an optional gets the
    // value kept there, and the next call with the same optional sends no request.
    const auto read = [&](std::optional<uint256_t>* known, auto tag) {
        if (known != nullptr && *known) {
            return **known;
        }
        using Request = typename decltype(tag)::type;
        const uint256_t value = observer->SendRequestWithTimeout<Request>(-1, from);
        if (known != nullptr) {
            *known = value;
        }
        return value;
    };
    const uint256_t pendingCount = read(pending, std::type_identity<ethereum::web3::RequestNonceResultPending>{});
    const uint256_t latestCount = read(latest, std::type_identity<ethereum::web3::RequestNonceResultLatest>{});
    return std::max(pendingCount, latestCount);
}

// Counts the account's transactions including those still in the node's pool. The cached copy is
// for display and lookup; FetchNonce asks the node itself and never reads it.
std::future<uint256_t> EthereumAccount::GetNonceUnconfirmed() {
    return tasks.submit([this] {
        CheckObserver();
        const uint256_t nonce =
            observer->SendRequestWithTimeout<ethereum::web3::RequestNonceResultPending>(-1, RequireAddress());
        utils::ValueCache::Set(WalletIdText(), QVariant::fromValue(nonce), CacheKey("NonceUnconfirmed"));
        return nonce;
    });
}

// Counts mined transactions alone. It has its own cache key, so a gap between the two values shows
// that something is still waiting.
std::future<uint256_t> EthereumAccount::GetNonceConfirmed() {
    return tasks.submit([this] {
        CheckObserver();
        const uint256_t nonce =
            observer->SendRequestWithTimeout<ethereum::web3::RequestNonceResultLatest>(-1, RequireAddress());
        utils::ValueCache::Set(WalletIdText(), QVariant::fromValue(nonce), CacheKey("NonceConfirmed"));
        return nonce;
    });
}

// The node reports this as free text, so the test is for a fragment, in lower case to be
// independent of the node's capitals.
bool EthereumAccount::IsNonceTooLowError(const std::string& message) const {
    return utils::ToLower(message).find("nonce too low") != std::string::npos;
}

// An empty result means that no balance was ever cached, which is not the same as a cached zero.
// UpdateBalanceBody relies on that difference when it decides whether to queue a history pass.
std::optional<Balance> EthereumAccount::GetLastBalance() const {
    const QVariant value = utils::ValueCache::Get(WalletIdText(), CacheKey("Balance"));
    if (!value.isValid() || !value.canConvert<Balance>()) {
        return std::nullopt;
    }
    return value.value<Balance>();
}

// Returns what ReadNetworkFee stored last, however old it is; no request is sent.
std::optional<FeeInfo> EthereumAccount::GetLastNetworkFee() const {
    const QVariant value = utils::ValueCache::Get(WalletIdText(), CacheKey("NetworkFee"));
    if (!value.isValid() || !value.canConvert<FeeInfo>()) {
        return std::nullopt;
    }
    return value.value<FeeInfo>();
}

// A balance that was never read counts as zero, so a new account with nothing on it is read once
// and not three times.
bool EthereumAccount::PreviousBalanceIsZero() const {
    const auto previous = GetLastBalance();
    return !previous || (previous->confirmed == 0 && previous->unconfirmed == 0);
}

// Makes at most three reads. With 5 cached, the answers 0, 0, 5 give 5, while 0, 0, 0 is believed
// as an emptied account. With a cached zero the first answer stands.
Balance EthereumAccount::ReadBalanceWithRetries(const std::function<Balance()>& read) const {
    // A node that has just restarted can answer zero for a moment; a balance that was not zero is
    // read again before a zero is believed.
    const bool previousZero = PreviousBalanceIsZero();
    Balance balance = read();
    for (int reads = 1; reads < 3 && !previousZero && balance.confirmed == 0 && balance.unconfirmed == 0; ++reads) {
        balance = read();
    }
    return balance;
}

// Only queues the body. Code that is already inside a task calls UpdateBalanceBody directly,
// because waiting there for another task could block the pool once all its threads wait.
std::future<Balance> EthereumAccount::UpdateBalance() {
    return tasks.submit([this] { return UpdateBalanceBody(); });
}

// Both figures are whole balances, not differences. With 10 confirmed and a payment of 3 in the
// pool, unconfirmed reads 7 and confirmed stays 10 until the block comes.
Balance EthereumAccount::ReadEtherBalance(const std::string& holder) {
    // Both in one request: the balance is read every few seconds while the wallet is open.
    const auto [pending, latest] =
        observer->SendPairWithTimeout<ethereum::web3::RequestBalancePending, ethereum::web3::RequestBalanceLatest>(
            -1, std::tuple{holder}, std::tuple{holder});
    Balance read;
    read.unconfirmed = int256_t(pending);
    read.confirmed = latest;
    return read;
}

// Reads the balance, compares it with the cached one, and queues an address or history pass if it
// moved. The cache is written last, because the retries and both comparisons need the previous
// value.
Balance EthereumAccount::UpdateBalanceBody() {
    // Set up before the first call that can throw, so the poll is re-armed even when the node is
    // offline or there is no address yet.
    AtExit closing{[this] { FinishScheduledBalanceUpdate(); }};
    CheckObserver();
    const std::string from = RequireAddress();
    const Balance balance = ReadBalanceWithRetries([&] { return ReadEtherBalance(from); });
    const std::optional<Balance> last = GetLastBalance();
    // An account without a cached balance is compared with zero, so its first non-zero read
    // refreshes the address too. UpdateAddress queues another balance read in turn; the round ends
    // when that read equals the cached value.
    if (balance != last.value_or(Balance{})) {
        UpdateAddress();
    }
    // A changed balance means a transfer the list may lack, so the history isn't left to its
    // three-minute period. A first read has nothing to be compared with and queues nothing.
    if (last && *last != balance) {
        QueueHistoryPass();
    }
    Q_EMIT BalanceUpdated(balance);
    utils::ValueCache::Set(WalletIdText(), QVariant::fromValue(balance), CacheKey("Balance"));
    return balance;
}

// Works for an arbitrary holder, not just this account. Only the pending figure is requested, so
// confirmed keeps its default and must not be read as the holder's mined balance.
std::future<Balance> EthereumAccount::BalanceOf(const std::string& holder) {
    return tasks.submit([this, holder] {
        CheckObserver();
        Balance balance;
        balance.unconfirmed = int256_t(observer->SendRequestWithTimeout<ethereum::web3::RequestBalancePending>(-1, holder));
        return balance;
    });
}

// Asks the token contract by a call and not for the holder's ether. As in BalanceOf, only
// unconfirmed is filled, and the figure is in the token's smallest units.
std::future<Balance> EthereumAccount::BalanceOfErc20(const std::string& contract, const std::string& holder) {
    return tasks.submit([this, contract, holder] {
        CheckObserver();
        Balance balance;
        balance.unconfirmed = int256_t(observer->SendRequestWithTimeout<ethereum::web3::RequestContractBalancePending>(
            -1, contract, BalanceOfCallData(holder)));
        return balance;
    });
}

std::future<FeeInfo> EthereumAccount::UpdateNetworkFee() {
    return tasks.submit([this] { return UpdateNetworkFeeBody(); });
}

FeeInfo EthereumAccount::UpdateNetworkFeeBody() {
    return ReadNetworkFee("Gas price update failed: ETH", " ETH");
}

// Reads the node's gas price, announces it and caches it for GetLastNetworkFee. The first text is
// what the caller gets when offline; the unit goes into the log line and nowhere else.
FeeInfo EthereumAccount::ReadNetworkFee(const std::string& offlineText, const std::string& unit) {
    CheckObserver(offlineText);
    FeeInfo fee;
    fee.coin = coin;
    fee.value = observer->SendRequestWithTimeout<ethereum::web3::RequestGasPriceResult>(-1);
    VLOG_VERBOSE(log::Accounts) << "Gas price: " << fee.ToString() << unit;
    Q_EMIT NetworkFeeUpdated(fee);
    utils::ValueCache::Set(WalletIdText(), QVariant::fromValue(fee), CacheKey("NetworkFee"));
    return fee;
}

// Refreshes the balance between two state signals. The exchange lets one rescan through at a time:
// a second request returns without a signal, so listeners don't see the state end while the first
// is still running.
void EthereumAccount::RescanBlockchain() {
    tasks.submit([this] {
        if (scanning.exchange(true)) {
            return;
        }
        Q_EMIT ScanningBlockchainStateChanged(true);
        // Errors stop here, since otherwise the flag would stay up and the account would look busy
        // for good.
        try {
            UpdateBalanceBody();
        } catch (...) {
        }
        // Lowered before the signal, so a handler that checks the state finds the scan already
        // over.
        scanning = false;
        Q_EMIT ScanningBlockchainStateChanged(false);
    });
}

// Works out the block range of the next history pass. The chain head is last, and first lies a
// little below the highest stored block. With nothing stored, first stays 0 and the whole history
// is asked for.
void EthereumAccount::GetMinMaxBlockHeight(uint256_t& first, uint256_t& last, bool& reset) {
    if (observer == nullptr ||
        observer->GetConnectionState() != network::INetworkService::ConnectionState::Connected) {
        throw std::runtime_error("History update failed: EthereumAccount");
    }
    first = 0;
    reset = false;
    last = observer->SendRequestWithTimeout<ethereum::web3::RequestBlockNumberResult>(-1);
    const auto database = OpenDatabase();
    std::optional<std::string> stored;
    if (!database->GetMaxEthBlockHeight(coin->coin_uid, stored)) {
        VLOG_ERROR(velkor::log::Database) << "Failed to get max block height";
    }
    if (stored && !stored->empty()) {
        first = ethereum::web3::ReadQuantity(*stored);
    }
    // A stored height of 1000 starts the pass at 950. A height of 30 is kept as it is, because the
    // unsigned subtraction would run below zero.
    if (first >= kHistoryOverlapBlocks) {
        first -= kHistoryOverlapBlocks;
    }
    // Compared after the overlap is taken off, so a node slightly behind causes no reset: stored
    // 1000 gives 950, which is fine with a head at 960. With a head at 900 the rows can't belong
    // to this chain state, and reading restarts from 0.
    if (first > last) {
        reset = true;
        first = 0;
    }
}

// The frame of a history pass: it finds the range, clears the store if needed, lets fetch read and
// store the rows, and picks the delay to the next pass. What is particular to a coin is in fetch.
AddressHistory EthereumAccount::RunHistoryJob(
    const std::function<void(const uint256_t&, const uint256_t&, const std::string&, AddressHistory&)>& fetch) {
    // Declared ahead of the closing object, which reads it while the scope unwinds and so must be
    // destroyed first.
    bool done = false;
    AtExit closing{[this, &done] { FinishScheduledHistoryUpdate(done); }};
    uint256_t first = 0;
    uint256_t last = 0;
    bool reset = false;
    GetMinMaxBlockHeight(first, last, reset);
    if (reset) {
        // The stored rows lie beyond the chain head (another chain, or a node that lost blocks):
        // the whole history is read again.
        const auto database = OpenDatabase();
        // A failed removal is logged and the pass goes on, as the rows read next are written over
        // those that are left.
        if (!database->RemoveEthTxVerbose(coin->coin_uid)) {
            VLOG_ERROR(velkor::log::Database) << "Failed to remove ETH like tx verbose";
        }
        if (!database->RemoveTxHistory(coin->coin_uid)) {
            VLOG_ERROR(velkor::log::Database) << "Failed to remove tx histoty";
        }
        // The empty history with reload set goes out before the refill, so listeners learn that
        // the rows they hold are gone even if the fetch then fails.
        AddressHistory cleared;
        cleared.reload = 1;
        Q_EMIT HistoryUpdated(cleared);
    }
    const std::string own = RequireAddress();
    AddressHistory history;
    fetch(first, last, own, history);
    // Set once fetch has returned, which includes storing the items. An exception before this
    // point brings the ten-second retry; trouble in the confirmation that follows does not.
    done = true;
    // Sent rows the explorer lists under fewer blocks than it counts as mined.
    ConfirmSentTransactions();
    return history;
}

// Supplies ConfirmSentPayments with two functions: one asks the node which sent rows are mined,
// the other may turn a contract call into the payment it brought. The first returns block times by
// transaction hash; a hash left out of the map is a row that still waits.
void EthereumAccount::ConfirmSentTransactions() {
    ConfirmSentPayments([this](const std::vector<TxHistoryItem>& rows) {
        CheckObserver();
        std::map<std::string, int64_t> mined;
        std::map<uint256_t, int64_t> blockTimes;
        for (const TxHistoryItem& row : rows) {
            // The block of the transaction is the block of its receipt; none while it waits.
            const uint256_t block =
                observer->SendRequestWithTimeout<ethereum::web3::RequestTxBlockNumberByHash>(-1, row.tx_hash);
            if (block == 0) {
                continue;
            }
            // Block times are kept by block number, so three payments mined in one block cost one
            // timestamp request and not three.
            auto time = blockTimes.find(block);
            if (time == blockTimes.end()) {
                const uint256_t stamp = observer->SendRequestWithTimeout<ethereum::web3::RequestBlockTimestamp>(
                    -1, HexQuantity(QuantityToHex(block, 1)));
                time = blockTimes.emplace(block, static_cast<int64_t>(stamp)).first;
            }
            mined.emplace(row.tx_hash, time->second);
        }
        return mined;
    }, [this](TxHistoryItem& row) { RestateContractPayout(row); });
}

// A redeem or refund of a swap contract is sent as a call of zero value, and would be listed as an
// outgoing payment of nothing. When the chain shows that the call paid this account, the row
// becomes an incoming payment of that amount.
void EthereumAccount::RestateContractPayout(TxHistoryItem& row) {
    // The amount is text, so it is tested by its characters: "0.000" is zero, "0.01" is not, and
    // an empty text doesn't count as zero.
    const bool zero = !row.amount.empty() &&
                      std::all_of(row.amount.begin(), row.amount.end(), [](char c) { return c == '0' || c == '.'; });
    // Limited to the chain's own coin, to outgoing rows, and to a single recipient, which is taken
    // as the contract. Other rows return before a request is sent.
    if (coin->token_standard != coins::TokenStandard::None || row.direction != 1 || !zero || !row.to ||
        row.to->size() != 1) {
        return;
    }
    try {
        const std::string contract = utils::ToLower(row.to->front());
        const ethereum::web3::TransactionReceiptResponse receipt =
            observer->SendRequestWithTimeout<ethereum::web3::RequestTransactionReceiptByHash>(-1, row.tx_hash);
        // Only a call the contract logged as its redeem or refund can have paid anything out.
        const auto& logs = receipt.logs.value_or(std::vector<ethereum::web3::TransactionLog>{});
        // The log must come from the called contract itself and still stand in the chain. The
        // first topic of an event is its signature hash, which is what tells a redeem or refund
        // from other events.
        const bool paidOut = std::any_of(logs.begin(), logs.end(), [&](const ethereum::web3::TransactionLog& log) {
            if (log.removed.value_or(false) || utils::ToLower(log.address.value_or(std::string())) != contract ||
                !log.topics || log.topics->empty()) {
                return false;
            }
            const std::string topic = utils::ToLower(log.topics->front());
            return topic == velkor::protocol::ethereum::SwapContract::kRedeemedTopic ||
                   topic == velkor::protocol::ethereum::SwapContract::kRefundedTopic;
        });
        // Block 0 stands for no block and would make block - 1 below wrap around. Without the
        // price actually paid, the gas can't be worked out and the balances can't be compared.
        const uint256_t block = ethereum::web3::ReadQuantity(receipt.blockNumber);
        if (!paidOut || block == 0 || !receipt.effectiveGasPrice) {
            return;
        }
        // Judged by the value moved, not by the log: a second call of a spent contract logs too
        // and moves nothing. What left the contract in the block reached this account when the
        // account's own balance moved by exactly that, less the call's gas.
        const std::string own = RequireAddress();
        const auto balanceAt = [&](const std::string& holder, const uint256_t& at) {
            return observer->SendRequestWithTimeout<ethereum::web3::RequestBalanceAt>(-1, holder,
                                                                                      HexQuantity(QuantityToHex(at, 1)));
        };
        // The state after the previous block and after this one enclose the call, so the
        // difference is what the block did to the contract.
        const uint256_t contractBefore = balanceAt(contract, block - 1);
        const uint256_t contractAfter = balanceAt(contract, block);
        // A contract that holds as much as before, or more, paid nothing out. The test also keeps
        // the unsigned subtraction from wrapping.
        if (contractBefore <= contractAfter) {
            return;
        }
        const uint256_t moved = contractBefore - contractAfter;
        const uint256_t gas = ethereum::web3::ReadQuantity(receipt.gasUsed) *
                              ethereum::web3::ReadQuantity(*receipt.effectiveGasPrice);
        // Written as sums so that nothing goes below zero. With 100 moved, gas 3 and 50 held
        // before, the account must hold 147 after: 147 + 3 equals 50 + 100. If another 10 arrived
        // in the same block, the sums differ and the row is left alone.
        if (balanceAt(own, block) + gas != balanceAt(own, block - 1) + moved) {
            return;
        }
        // The row is changed after all requests have succeeded, so an exception above leaves it
        // whole. Direction 0 is incoming, against the 1 that SentItem writes, and the two parties
        // change places to match.
        row.direction = 0;
        row.amount = coin->coin_value.ToString(coin->coin_value.FromSmallestUnits(moved));
        row.from = std::vector<std::string>{contract};
        row.to = std::vector<std::string>{own};
    } catch (const std::exception& e) {
        // A node without the state of those blocks cannot tell: the row stays the call it is, and
        // the explorer's list of internal transfers names the payment when it can.
        VLOG_VERBOSE(log::Accounts) << "Payout of contract call " << row.tx_hash << " not read: " << e.what();
    }
}

// The lambda supplies the fetch step for ether; range, reset and rescheduling come from
// RunHistoryJob.
std::future<AddressHistory> EthereumAccount::UpdateHistory() {
    return tasks.submit([this] {
        return RunHistoryJob([this](const uint256_t& first, const uint256_t& last, const std::string& own,
                                    AddressHistory& history) { UpdateHistoryEth(first, last, own, history); });
    });
}

// Joins two lists from the explorer: the account's own transactions, and the transfers contracts
// made inside other transactions, which the first list lacks. Both are fetched before anything is
// stored, so a failed second request leaves the store as it was.
void EthereumAccount::UpdateHistoryEth(const uint256_t& first, const uint256_t& last, const std::string& own,
                                       AddressHistory& history) {
    CheckObserver();
    const auto rows = observer->SendRequestWithTimeout<ethereum::etherscan::RequestEthHistoryResult>(-1, own, first, last);
    const auto internal =
        observer->SendRequestWithTimeout<ethereum::etherscan::RequestEthContractHistoryResult>(-1, own, first, last);
    AddressHistoryBuilder builder({own});
    for (const auto& row : rows) {
        builder.AddEthTransaction(coin, row);
    }
    for (const auto& row : internal) {
        builder.AddEthInternalTransaction(coin, row);
    }
    history = builder.GetHistory();
    // The two functions run inside StoreHistory after the items are saved, and use rows and
    // internal by reference. That holds because the call returns before those lists go out of
    // scope.
    StoreHistory(history, "Failed to add or update ETH transaction history",
                 {{[&](database::IVelkorDatabase& db) { return db.AddOrUpdateEthTxVerbose(coin->coin_uid, rows); },
                   "Failed to add or update verbose ETH transaction history"},
                  {[&](database::IVelkorDatabase& db) { return db.AddOrUpdateEthTxVerbose(coin->coin_uid, internal); },
                   "Failed to add or update verbose ETH contract transaction history"}});
}

// Saves the items, then the raw rows, then tells listeners. It also changes the items passed in:
// one already known to be mined isn't set back to waiting by an explorer that lags behind the
// node.
void EthereumAccount::StoreHistory(AddressHistory& history, const std::string& itemsFailure,
                                   const std::vector<std::pair<RowStore, std::string>>& rows) {
    // The items go into the store before the rows: the next run starts from the highest stored
    // row, so rows stored without their items would leave those items out for good.
    const auto database = OpenDatabase();
    {
        // Covers both the look at the stored rows and the write. Without it, a row marked as mined
        // in between would be overwritten with the older state read here.
        utils::LockGuard lock(history_rows_mutex);
        for (TxHistoryItem& item : history.items) {
            if (item.mined) {
                continue;
            }
            std::optional<TxHistoryItem> stored;
            // The coin has to match as well, since one transaction hash can belong to rows of more
            // than one coin, such as a token transfer and the ether of the same call.
            if (database->GetTxHistory(item.tx_hash, stored) && stored && stored->coin_uid == item.coin_uid &&
                stored->mined) {
                item.mined = true;
                // A time given by the explorer is kept; the stored one fills in only where there
                // is none.
                if (item.timestamp == 0) {
                    item.timestamp = stored->timestamp;
                }
            }
        }
        // Thrown, not just logged, so that the raw rows below aren't written. The next pass then
        // starts from the same height and reads these items again.
        if (!database->AddOrUpdateTxHistory(history)) {
            VLOG_ERROR(velkor::log::Database) << itemsFailure;
            throw std::runtime_error(itemsFailure);
        }
    }
    // A failure here is logged only. The items are saved by now, and rows that are missing at most
    // make a later pass read the same blocks once more.
    for (const auto& [store, failure] : rows) {
        if (!store(*database)) {
            VLOG_ERROR(velkor::log::Database) << failure;
        }
    }
    // Sent after the lock is released, so a handler may work with the history without waiting on
    // this thread. A pass that found nothing stays silent.
    if (!history.items.empty()) {
        Q_EMIT HistoryUpdated(history);
    }
}

// The coin keeps the id as decimal text. Text that isn't a number makes stoull throw, which
// reaches a caller of Sign as a failed build.
uint64_t EthereumAccount::GetChainId() const {
    return std::stoull(coin->chain_id);
}

std::future<uint256_t> EthereumAccount::EstimateGas(const std::string& to, const std::optional<std::string>& from,
                                                    const std::optional<std::string>& gas,
                                                    const std::optional<std::string>& gasPrice,
                                                    const std::optional<std::string>& value,
                                                    const std::optional<std::string>& input,
                                                    const std::optional<std::string>& nonce) {
    // The arguments are captured by value, as the references would dangle once this call has
    // returned and the task is still queued.
    return tasks.submit([=, this] { return EstimateGasBody(to, from, gas, gasPrice, value, input, nonce); });
}

uint256_t EthereumAccount::EstimateGasBody(const std::string& to, const std::optional<std::string>& from,
                                           const std::optional<std::string>& gas,
                                           const std::optional<std::string>& gasPrice,
                                           const std::optional<std::string>& value,
                                           const std::optional<std::string>& input,
                                           const std::optional<std::string>& nonce) {
    // JSON-RPC writes byte data and numbers differently: ten is 0x0a as data, with two digits a
    // byte, but 0xa as a quantity, without leading zeros. Addresses and input take the first form,
    // the rest the second. An absent value stays absent, so the node applies its own default.
    const auto data = [](const std::optional<std::string>& text) { return text ? std::optional(HexData(*text)) : text; };
    const auto quantity = [](const std::optional<std::string>& text) {
        return text ? std::optional(HexQuantity(*text)) : text;
    };
    return observer->SendRequestWithTimeout<ethereum::web3::RequestEstimateGas>(
        -1, HexData(to), data(from), quantity(gas), quantity(gasPrice), quantity(value), data(input), quantity(nonce));
}

// Tells how much gas the draft would really use, which may be well under its limit. A failed
// simulation isn't an error: the limit is returned in its place, so the estimate errs on the high
// side.
uint256_t EthereumAccount::PaidGasBody(const dev::eth::TransactionDraft& draft) {
    try {
        const uint256_t used = observer->SendRequestWithTimeout<ethereum::web3::RequestSimulatedGas>(
            -1, HexData(AddressBytesToHex(draft.from)), HexData(AddressBytesToHex(draft.to)),
            HexQuantity(QuantityToHex(draft.gas, 1)), HexQuantity(QuantityToHex(draft.value, 1)),
            HexData(utils::ToHex(draft.data)));
        // A transaction can't burn more than its limit: a simulated 30000 under a limit of 25000
        // counts as 25000.
        return std::min(used, draft.gas);
    } catch (const Error& error) {
        VLOG_WARN(log::Accounts) << "Gas of the send not simulated, its limit stands for it: " << error.message;
    } catch (const std::exception& error) {
        VLOG_WARN(log::Accounts) << "Gas of the send not simulated, its limit stands for it: " << error.what();
    }
    return draft.gas;
}

// Completes a draft with nonce, sender, price and gas. Price and gas are filled in only where they
// are unset, while nonce and sender are replaced whatever the draft held.
dev::eth::TransactionDraft EthereumAccount::FillTransactionDraft(dev::eth::TransactionDraft draft,
                                                                 SendBuildParams& params) {
    CheckObserver();
    const std::string from = RequireAddress();
    // The optionals live in params, so a second draft made with the same params gets the same
    // nonce without asking the node again.
    draft.nonce = FetchNonce(from, &params.pending_nonce, &params.latest_nonce);
    draft.from = dev::toAddress(from);
    // A fee that has been read is kept in params as well, so later attempts don't drift to another
    // price.
    if (draft.gasPrice == dev::kUnset) {
        if (!params.fee_info) {
            params.fee_info = UpdateNetworkFeeBody();
        }
        draft.gasPrice = params.fee_info->value;
    }
    // The limit grows with the data, at a fixed charge for each byte: a draft without data gets
    // kTransferGas exactly.
    if (draft.gas == dev::kUnset) {
        draft.gas = kTransferGas + kGasPerDataByte * draft.data.size();
    }
    return draft;
}

// The price announced and cached is the node's own; the value returned has gone through
// SendGasPrice on top of that.
uint256_t EthereumAccount::GetSendGasPrice() {
    const FeeInfo fee = UpdateNetworkFeeBody();
    return SendGasPrice(fee.value);
}

// The guard has to belong to the draft's sender. A signed Ethereum transaction carries no sender
// field: the network recovers it from the signature, so another key would spend from another
// account.
dev::eth::TransactionBase EthereumAccount::Sign(const dev::eth::TransactionDraft& draft,
                                                const std::shared_ptr<hdwallet::KeyDataGuard>& guard) const {
    const auto& key = guard ? guard->GetKeyData() : nullptr;
    return SignTransaction(draft, key ? key->private_key : std::vector<uint8_t>(), GetChainId());
}

// The raw text is filled in before the request is sent, so the caller has it even when the node
// refuses and this throws.
std::string EthereumAccount::Broadcast(const dev::eth::TransactionBase& transaction, std::string& raw) {
    raw = "0x" + dev::toHex(transaction.rlp());
    VLOG_VERBOSE(log::Accounts) << "Send raw transaction: " << raw;
    const std::string hash =
        observer->SendRequestWithTimeout<ethereum::web3::RequestBroadcastTransactionResult>(-1, raw);
    VLOG_VERBOSE(log::Accounts) << "Transaction broadcast, txhash: " << hash << ", " << raw;
    return hash;
}

// Failures don't leave through the future: they come back as a result with the error flag and text
// set, so callers must look at the flag before they use the transaction.
std::future<std::shared_ptr<transaction::IBuildResult>> EthereumAccount::BuildTransaction(
    std::shared_ptr<transaction::IBuildParams> params) {
    return tasks.submit([this, params]() -> std::shared_ptr<transaction::IBuildResult> {
        auto result = std::make_shared<transaction::EthBuildResult>();
        result->SetBuildParams(params);
        try {
            CheckObserver();
            // A null pointer and a foreign parameter type both give null here, so one test covers
            // them.
            const auto* eth = dynamic_cast<const transaction::EthBuildParams*>(params.get());
            if (eth == nullptr || eth->GetType() != "send") {
                throw std::runtime_error("unsupported tx type");
            }
            BuildSend(*eth, *result);
        } catch (...) {
            // A fresh object is returned, so nothing that BuildSend had set before it failed gets
            // out with the error.
            auto failed = std::make_shared<transaction::EthBuildResult>();
            failed->SetBuildParams(params);
            failed->SetHasError(true);
            failed->SetError(FailureText(std::current_exception()));
            return failed;
        }
        return result;
    });
}

// Checks recipient and funds, then signs the payment, in as many attempts as the fee needs. The
// recipient is checked before any request goes out, and the balance is read anew, not taken from
// the cache.
void EthereumAccount::BuildSend(const transaction::EthBuildParams& params, transaction::EthBuildResult& result) {
    const dev::Address recipient = CheckedSendRecipient(params);
    const uint256_t balance = SpendableBalance(UpdateBalanceBody());
    // Looks at the amount without the fee, to stop early. Whether amount and fee fit together is
    // settled in RunFeeAttempts.
    if (*params.amount > balance) {
        throw std::runtime_error("insufficient funds");
    }
    const auto guard = GetKeyData(coins::CategoryIndexType::Receive);
    const std::string from = RequireAddress("failed to get address");
    // One price for every attempt: an attempt that subtracts the fee takes it from the amount, so
    // a price read again (and lower) would sign a smaller fee than the one taken and leave the
    // difference behind.
    const uint256_t gasPrice =
        params.gas_price ? *params.gas_price : MultipliedGasPrice(UpdateNetworkFeeBody().value, params.fee_multiplier);
    // The function signs one candidate for the amount it is given. RunFeeAttempts chooses the
    // amounts and calls it by reference, so it must not outlive this call.
    const FeeAttempts attempts = RunFeeAttempts(
        *params.amount, balance, params.subtract_fee.value_or(false), "failed to build send tx",
        [&](const uint256_t& amount) {
            dev::eth::TransactionDraft draft;
            draft.to = recipient;
            draft.value = amount;
            draft.from = dev::toAddress(from);
            // A nonce set by the caller is taken as it is, which allows replacing a waiting
            // transaction; otherwise each attempt asks the node.
            draft.nonce = params.nonce ? *params.nonce : FetchNonce(from);
            draft.gasPrice = gasPrice;
            draft.gas = params.gas_limit ? *params.gas_limit : kTransferGas;
            return Sign(draft, guard);
        });
    // The figures come from the signed transaction, not from the request. For 100 with a fee of 2
    // taken out, the amount is 98 and the total 100; with the fee on top they are 100 and 102. The
    // guard goes along, so the key stays held for as long as the result exists.
    result.SetSendAmount(attempts.transaction->value())
        .SetSendTxFee(attempts.fee)
        .SetSendTotalAmount(attempts.transaction->value() + attempts.fee)
        .SetSendTxFeeCoin(coin)
        .SetKeyDataGuard(guard)
        .SetTransaction(*attempts.transaction);
}

// Like BuildSend, but with the gas limit estimated by the node, and with the nonces and fee it
// used returned in params. Errors come back inside the result here too.
std::future<EthereumAccount::SendBuildResult> EthereumAccount::BuildTransactionForSend(const SendBuildParams& request) {
    return tasks.submit([this, request] {
        SendBuildResult result;
        try {
            CheckObserver();
            SendBuildParams params = request;
            // A balance supplied by the caller saves a request, but is then trusted as current for
            // the check below.
            const uint256_t balance = SpendableBalance(params.balance ? *params.balance : UpdateBalanceBody());
            if (params.amount == 0) {
                throw std::runtime_error("amount is zero");
            }
            if (params.amount > balance) {
                throw std::runtime_error("insufficient funds");
            }
            const dev::Address recipient = dev::toRecipientAddress(params.address);
            const auto guard = GetKeyData(coins::CategoryIndexType::Receive);
            // Read once, for the reason BuildSend gives.
            const uint256_t gasPrice = GetSendGasPrice();
            // The attempts share params, so the nonces fetched by the first one serve the later
            // ones and differ by nothing but the amount.
            const FeeAttempts attempts =
                RunFeeAttempts(params.amount, balance, params.subtract_fee, "failed to build tx", [&](const uint256_t& amount) {
                    if (!params.fee_info) {
                        params.fee_info = FeeInfo{};
                    }
                    params.fee_info->value = gasPrice;
                    dev::eth::TransactionDraft draft;
                    draft.to = recipient;
                    draft.value = amount;
                    draft.gasPrice = params.fee_info->value;
                    draft.gas = kTransferGas;
                    draft = FillTransactionDraft(draft, params);
                    // The kTransferGas set above keeps FillTransactionDraft from computing a limit
                    // and is replaced here. The estimate comes after the draft is filled, because
                    // it needs the sender, and is made again for each amount.
                    draft.gas = EstimateGasBody(AddressBytesToHex(draft.to), AddressBytesToHex(draft.from),
                                                std::nullopt, std::nullopt, ethereum::ToHex(draft.value, -1, true),
                                                std::nullopt, std::nullopt);
                    return Sign(draft, guard);
                });
            // Filled in only now that signing has succeeded; params carries the nonces and the
            // price that went into the transaction.
            result.params = params;
            result.transaction = *attempts.transaction;
            result.fee = attempts.fee;
            result.amount = attempts.transaction->value();
            result.total_amount = result.amount + result.fee;
            result.key_guards = {guard};
        } catch (...) {
            // Starts from an empty result, so no amount, transaction or key guard is returned
            // beside an error.
            result = SendBuildResult{};
            result.has_error = true;
            result.error = FailureText(std::current_exception());
        }
        return result;
    });
}

// Sends what BuildTransaction made. It uses Broadcast directly, so a refusal by the node becomes
// the error text of the result without a lookup of the hash.
std::future<std::shared_ptr<transaction::ISendResult>> EthereumAccount::SendTransaction(
    std::shared_ptr<transaction::IBuildResult> built) {
    return tasks.submit([this, built]() -> std::shared_ptr<transaction::ISendResult> {
        auto result = std::make_shared<transaction::EthSendResult>();
        result->SetBuildResult(built);
        try {
            CheckObserver();
            const auto* eth = dynamic_cast<const transaction::EthBuildResult*>(built.get());
            if (eth == nullptr || !eth->GetTransaction()) {
                throw std::runtime_error("invalid transaction");
            }
            std::string raw;
            const std::string hash = Broadcast(*eth->GetTransaction(), raw);
            result->SetTxid(hash).SetRawTransaction(raw);
            // Comes after the hash is set. RecordSent keeps its own failures to itself, so a
            // database problem doesn't report a payment as failed when the node has already taken
            // it.
            RecordSent(*eth->GetTransaction());
        } catch (...) {
            result->SetHasError(true);
            result->SetError(FailureText(std::current_exception()));
        }
        return result;
    });
}

// Nodes word this answer differently, hence the several fragments. A match isn't proof: it makes
// BroadcastOnce look the hash up, and that answer decides.
bool EthereumAccount::IsAlreadyKnownError(const std::string& message) const {
    const std::string lower = utils::ToLower(message);
    return lower.find("already known") != std::string::npos || lower.find("known transaction") != std::string::npos ||
           lower.find("already imported") != std::string::npos || lower.find("already exists") != std::string::npos;
}

// Makes a repeated send of one signed transaction harmless: the second call returns the same hash
// as the first. The hash is computed here from the transaction, so it is known even when the node
// answers with a refusal.
std::string EthereumAccount::BroadcastOnce(const dev::eth::TransactionBase& transaction) {
    const std::string hash = "0x" + dev::toHex(transaction.hash().AsBytes());
    std::string raw;
    try {
        return Broadcast(transaction, raw);
    } catch (const std::exception& refusal) {
        // Saved because a plain throw inside the inner handler would pass on the lookup's error,
        // while the caller needs the node's refusal.
        const std::exception_ptr failure = std::current_exception();
        // A repeated broadcast of a transaction the node took before is answered as a refusal:
        // "already known" while it waits in the pool, "nonce too low" once it is mined. Only the
        // node's record of this very hash tells that apart from another transaction of the nonce.
        if (!IsAlreadyKnownError(refusal.what()) && !IsNonceTooLowError(refusal.what())) {
            throw;
        }
        ethereum::web3::EthGetTransactionByHash known;
        try {
            known = observer->SendRequestWithTimeout<ethereum::web3::RequestTransactionByHash>(-1, hash);
        } catch (const std::exception& lookup) {
            VLOG_WARN(log::Accounts) << "Transaction " << hash << " not found after \"" << refusal.what()
                                     << "\": " << lookup.what();
            std::rethrow_exception(failure);
        }
        // The node may write the hash in capitals, so its answer is lowered before the comparison.
        // The inner handler is over by this point, so the plain throw below passes on the refusal.
        if (utils::ToLower(known.hash) != hash) {
            throw;
        }
        VLOG_INFO(log::Accounts) << "Transaction " << hash << " was broadcast before: " << refusal.what();
        return hash;
    }
}

// Takes a transaction signed elsewhere. Unlike the overload above, it reports failure by an
// exception in the future, and it can be called again after a lost answer.
std::future<std::string> EthereumAccount::SendTransaction(const TransactionData& data) {
    return tasks.submit([this, data] {
        CheckObserver();
        std::string hash = BroadcastOnce(data.transaction);
        RecordSent(data.transaction);
        return hash;
    });
}

// Builds the history row of a payment just sent. Amount and counterparty are parameters because
// they need not be the transaction's own value and recipient. The mined flag and the time aren't
// set here; ConfirmSentTransactions brings them once the block is there.
TxHistoryItem EthereumAccount::SentItem(const dev::eth::TransactionBase& transaction, const uint256_t& amount,
                                        const dev::Address& counterparty) const {
    TxHistoryItem item;
    item.tx_hash = "0x" + dev::toHex(transaction.hash().AsBytes());
    item.coin_uid = coin->coin_uid;
    item.direction = 1;
    item.amount = coin->coin_value.ToString(coin->coin_value.FromSmallestUnits(amount));
    item.from = std::vector<std::string>{RequireAddress()};
    item.to = std::vector<std::string>{"0x" + AddressBytesToHex(counterparty)};
    return item;
}

// Finds the address to list as the other party, so that the row made here names the same one as
// the explorer's row for that hash.
dev::Address EthereumAccount::CounterpartyOf(const dev::eth::TransactionBase& transaction) const {
    if (!transaction.isCreation()) {
        return transaction.receiveAddress();
    }
    // The explorer names a creation by the contract it made, which follows from the sender and
    // the nonce alone.
    const dev::Address sender = transaction.sender() ? *transaction.sender() : dev::toAddress(RequireAddress());
    return dev::toCreatedAddress(sender, transaction.nonce());
}

// An empty result would mean that there is nothing to list, and RecordSent then skips the row. For
// ether there is one for each transaction, with its own value.
std::optional<TxHistoryItem> EthereumAccount::SentPaymentItem(const dev::eth::TransactionBase& transaction) const {
    return SentItem(transaction, transaction.value(), CounterpartyOf(transaction));
}

// Lists a payment at once, before the explorer knows it. By now the node has the transaction, so
// an error here must not reach the sender, who might take it for a failed payment and pay again.
void EthereumAccount::RecordSent(const dev::eth::TransactionBase& transaction) {
    try {
        if (auto sent = SentPaymentItem(transaction)) {
            RecordSentPayment(AddressHistory{0, {std::move(*sent)}});
        }
    } catch (const std::exception& e) {
        VLOG_WARN(log::Accounts) << "Sent transaction left to the next history pass: " << e.what();
    }
}

}  // namespace velkor::core::accounts

#include "moc_EthereumAccount.cpp"
