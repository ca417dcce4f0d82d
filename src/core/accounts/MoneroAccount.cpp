/*
 * Keeps one Monero wallet alive inside a wallet-rpc process that is reached through the observer.
 * The observer's Connected signal leads to an open; a wallet with no file is restored from the HD
 * wallet's key, and a failed restore goes back to the open. Either success marks the account
 * connected and starts the follow-up work: node info, store, balance, history, refresh and
 * address. Delays are timers armed on the account's own thread, while the requests run as pool
 * tasks. A rescan clears the stored Monero data and rebuilds it, with the scanning flag keeping
 * out a second one.
 */
#include "core/accounts/MoneroAccount.h"

#include "app/config/IConfigurator.h"
#include "app/config/VelkorConfigurator.h"
#include "app/utils/Log.h"
#include "app/utils/ThreadPool.h"
#include "core/IWalletContext.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/hdwallet/KeyRequest.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/monero/SeedWords.h"
#include "core/monero/rpcserver/AutoRefreshRequest.h"
#include "core/monero/rpcserver/CloseWalletRequest.h"
#include "core/monero/rpcserver/GetHeightRequest.h"
#include "core/monero/rpcserver/HardForkInfoRequest.h"
#include "core/monero/rpcserver/OpenWalletRequest.h"
#include "core/monero/rpcserver/RefreshRequest.h"
#include "core/monero/rpcserver/RescanBlockchainRequest.h"
#include "core/monero/rpcserver/RescanSpentRequest.h"
#include "core/monero/rpcserver/RestoreDeterministicWalletRequest.h"
#include "core/monero/rpcserver/StoreRequest.h"
#include "core/private/crypto/ec/Ed25519.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace velkor::core::accounts {

namespace {

using Recipient = monero::MoneroObserver::Recipient;
// The wallet's own lifecycle calls to its wallet-rpc (open, restore, store, refresh settings):
// waited for as long as that process may take, never given up and asked again on top.
constexpr int64_t kScheduledTimeoutMs = monero::MoneroWalletRpcServer::kCallWaitMs;
// One minute for each request to the node, so a GetDaemonInfo pass, which sends two, can wait for
// two minutes.
constexpr int64_t kNodeTimeoutMs = 60000;
// Thirty minutes for each request of a rescan, not for the whole: its three requests in a row may
// take up to ninety.
constexpr int64_t kRescanTimeoutMs = 1800000;
// Default block heights from which a restored wallet scans, unless the configuration gives
// another. Payments in blocks below the height are not found, so a height above a wallet's first
// payment hides funds.
constexpr uint64_t kMainnetRestoreHeight = 3109737;
constexpr uint64_t kTestnetRestoreHeight = 2250000;

// Used to compare the process's messages whatever their case. The lambda takes unsigned char
// because tolower is undefined for a negative char, which a non-ASCII byte could otherwise become.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The request errors of the lifecycle bodies: a velkor::core::Error's message or a standard
// exception's text is logged; anything else passes.
template <typename F>
bool LogFailure(F&& body, const std::function<void()>& on_failure) {
    try {
        // A false returned by the body is handed on as it is; on_failure runs only after an
        // exception caught below.
        return body();
    } catch (const Error& error) {
        VLOG_ERROR(log::Accounts) << error.message;
    } catch (const std::exception& error) {
        VLOG_ERROR(log::Accounts) << error.what();
    }
    // May be empty: CloseWalletBody passes nullptr because nothing is to follow its failure.
    if (on_failure) {
        on_failure();
    }
    return false;
}

}  // namespace

MoneroAccount::MoneroAccount(wallet::Wallet* owner, hdwallet::HDWalletWrapper* hd_wallet,
                             std::shared_ptr<coins::Coin> coin, monero::MoneroObserver* observer, thread_pool* pool,
                             QObject* parent)
    : IAccount(owner, hd_wallet, std::move(coin), pool, parent), observer_(observer) {
    // Set before the configuration is read, so an absent or unusable entry leaves this default in
    // place.
    restore_height_ = IsTestnet() ? kTestnetRestoreHeight : kMainnetRestoreHeight;
    nlohmann::json config;
    const wallet::IWalletContext* context = WalletContext();
    if (context != nullptr && context->GetConfigurator() != nullptr && context->GetConfigurator()->GetConfig(config)) {
        const std::string net = config::VelkorConfigurator::GetNetType(config, "testnet").value_or("testnet");
        // A private chain starts far below the public networks' heights: its wallets scan from
        // the heights its configuration gives.
        const auto read = [&](const char* key, uint64_t& height) {
            // With net "testnet" and key "restore-height" the entry read is
            // /testnet/servers/monero/restore-height.
            const nlohmann::json::json_pointer pointer("/" + net + "/servers/monero/" + key);
            // The contains test comes first because at() throws on a missing path. Only a
            // non-negative integer is taken: 0 is accepted, while -1 or the string "100" leaves
            // the height as it was.
            if (config.contains(pointer) && config.at(pointer).is_number_integer() &&
                config.at(pointer).get<int64_t>() >= 0) {
                height = config.at(pointer).get<uint64_t>();
            }
        };
        read("restore-height", restore_height_);
        read("swap-restore-height", swap_restore_height_);
    }
    if (observer_ != nullptr) {
        // Queued, so that the handlers run on the account's thread whichever thread the observer
        // emits from.
        connect(observer_, &network::INetworkService::Connected, this, &MoneroAccount::OnMoneroObserverConnected,
                Qt::QueuedConnection);
        connect(observer_, &network::INetworkService::Disconnected, this,
                &MoneroAccount::OnMoneroObserverDisconnected, Qt::QueuedConnection);
        connect(
            observer_, &network::INetworkService::ConnectionNotification, this,
            [this](common::NotificationType type, const QString& text) {
                // An error counts as the reason for being offline only while no wallet is open;
                // without the test, an error notice during normal work would report the account as
                // lost.
                if (type == common::NotificationType::Error && !connected_.load()) {
                    ReportConnection(false, text.toStdString());
                }
            },
            Qt::QueuedConnection);
    }
    // The account listens to its own signal to change threads: a pool thread runs no Qt event
    // loop, so a timer started there would not fire. The queued connection carries the request to
    // the account's thread.
    connect(this, &MoneroAccount::ScheduleOperation, this, &MoneroAccount::OnScheduleOperation, Qt::QueuedConnection);
}

MoneroAccount::~MoneroAccount() {
    // No store or close request from here: the observer that would send it lives on this very
    // thread, which waits below, so it could only time out. The wallet process stores its wallet
    // itself when the wallet's close ends it.
    connected_.exchange(false);
    // The tasks capture this and use members of this class, which are destroyed before the base
    // class and its task group. Waiting here keeps those members alive until the last task has
    // ended.
    tasks.Wait();
    utils::LockGuard lock(address_key_mutex_);
    address_key_guard_.reset();
}

// Tests the observer's link to the process, not connected_, so it passes before a wallet is open;
// the open and the restore depend on that. In a task the exception ends up in the future.
void MoneroAccount::CheckConnected() const {
    if (observer_ == nullptr ||
        observer_->GetConnectionState() != network::INetworkService::ConnectionState::Connected) {
        throw std::runtime_error("monero observer is not connected");
    }
}

// True only once a wallet has been opened or restored in the process; a running process alone is
// not enough.
bool MoneroAccount::IsConnected() const {
    return connected_.load();
}

bool MoneroAccount::IsReady() const {
    return IsConnected() && IsSynced() && !IsScanningBlockchain();
}

network::ICoinNetworkObserver* MoneroAccount::GetNetworkObserver() const {
    return observer_;
}

void MoneroAccount::OnScheduleOperation(uint64_t timeout_ms, std::function<void()> func) {
    // Passing this as the context runs the function on the account's thread and drops the timer if
    // the account is destroyed first.
    QTimer::singleShot(std::chrono::milliseconds(timeout_ms), this, std::move(func));
}

// Can be called from any thread. Even a delay of 0 goes through the event loop, so the function
// does not run inside the caller.
void MoneroAccount::Schedule(uint64_t delay_ms, std::function<void()> func) {
    Q_EMIT ScheduleOperation(delay_ms, std::move(func));
}

void MoneroAccount::ScheduleOpenWallet(uint64_t delay_ms) {
    Schedule(delay_ms, [this] { (void)OpenWallet(kScheduledTimeoutMs); });
}

void MoneroAccount::ScheduleRestoreWallet(uint64_t delay_ms) {
    Schedule(delay_ms, [this] { (void)RestoreWallet(kScheduledTimeoutMs); });
}

void MoneroAccount::ScheduleStoreWallet(uint64_t delay_ms) {
    Schedule(delay_ms, [this] { (void)StoreWallet(kScheduledTimeoutMs); });
}

void MoneroAccount::ScheduleAutoRefreshWallet(uint64_t delay_ms) {
    Schedule(delay_ms, [this] { (void)AutoRefreshWallet(-1); });
}

void MoneroAccount::ScheduleGetDaemonInfo(uint64_t delay_ms) {
    Schedule(delay_ms, [this] { (void)GetDaemonInfo(); });
}

void MoneroAccount::ScheduleUpdateAddress(uint64_t delay_ms) {
    Schedule(delay_ms, [this] { UpdateAddress(); });
}

void MoneroAccount::ScheduleUpdateBalance(uint64_t delay_ms) {
    Schedule(delay_ms, [this] {
        // While the flag is set, a timer that fires does nothing, so several scheduled polls
        // shrink to one. Testing and setting in two steps is enough here because these callbacks
        // run one after another on the account's thread.
        if (!balance_update_pending_.load()) {
            balance_update_pending_.exchange(true);
            (void)UpdateBalance();
            // The balance poll is when the account learns of new blocks: a sent row turns mined
            // with its block, not at the next history pass.
            QueueSentPaymentsCheck([this] { ConfirmSentTransfers(); });
        }
    });
}

void MoneroAccount::ScheduleUpdateHistory(uint64_t delay_ms) {
    Schedule(delay_ms, [this] {
        // The same guard as for the balance: a pass that is still pending absorbs the later ones.
        if (!history_update_pending_.load()) {
            history_update_pending_.exchange(true);
            (void)UpdateHistory();
        }
    });
}

void MoneroAccount::ScheduleUpdateWallet(uint64_t delay_ms) {
    Schedule(delay_ms, [this] { UpdateWallet(); });
}

// The wallet's key file, whose presence decides between open and restore: a wallet named "main"
// gives main.keys in the server's wallet directory. Empty without an observer.
QString MoneroAccount::WalletFilePath() const {
    return observer_ == nullptr ? QString()
                                : QDir(observer_->GetRpcServer()->GetWalletDir()).filePath(
                                      QString::fromStdString(wallet_name_) + ".keys");
}

// Does not mark the account connected: the process is reachable, but its wallet is not open yet.
void MoneroAccount::OnMoneroObserverConnected() {
    ScheduleOpenWallet(timings_.retry_ms);
}

void MoneroAccount::OnMoneroObserverDisconnected() {
    // Nothing is rescheduled here; the next Connected signal starts the open again. Timers already
    // armed still fire, and their tasks stop at CheckConnected.
    connected_.exchange(false);
    ReportConnection(false, "the Monero wallet process is not running");
}

std::future<bool> MoneroAccount::OpenWallet(int64_t timeout_ms) {
    return tasks.submit([this, timeout_ms] { return OpenWalletBody(timeout_ms); });
}

// Returns true only with the wallet open. A false means that a restore or another open has already
// been scheduled, so the caller need not retry. When the observer is not connected it throws and
// schedules nothing.
bool MoneroAccount::OpenWalletBody(int64_t timeout_ms) {
    CheckConnected();
    // Cleared before the close, since from there until the open succeeds no wallet can be counted
    // on.
    connected_.exchange(false);
    // Whatever the process holds open is closed first. A process just started holds nothing and
    // refuses the close ("No wallet file"): that is every start, not a failure to report.
    try {
        (void)observer_->SendRequestWithTimeout<monero::rpcserver::CloseWalletRequest>(Recipient::RpcServer,
                                                                                       timeout_ms);
    } catch (...) {
    }
    // A wallet that is not there yet is restored at once: the process's refusal to open it
    // would cost it as much CPU as an open (it sets up a TLS client with a fresh RSA key for
    // every wallet it tries).
    if (!QFile::exists(WalletFilePath())) {
        ScheduleRestoreWallet(0);
        return false;
    }
    try {
        if (observer_->SendRequestWithTimeout<monero::rpcserver::OpenWalletRequest>(
                Recipient::RpcServer, timeout_ms, wallet_name_, GetWalletPassword())) {
            // Set before the report, so that whoever reacts to ConnectionStateChanged already
            // finds IsConnected true.
            connected_.exchange(true);
            ReportConnection(true);
            VLOG_VERBOSE(log::Accounts) << "Wallet opened successfully";
            ScheduleUpdateWallet(0);
            return true;
        }
        ScheduleRestoreWallet(0);
        return false;
    } catch (const Error& error) {
        // Only a wallet that is not there yet is restored. A file that exists but does not open
        // (a wrong password, damage) is reported and retried, never replaced by a restore.
        if (Lower(error.message) == "failed to open wallet" && !QFile::exists(WalletFilePath())) {
            ScheduleRestoreWallet(0);
            return false;
        }
        VLOG_ERROR(log::Accounts) << error.message;
        ReportConnection(false, "the wallet did not open: " + error.message);
    } catch (const std::exception& error) {
        VLOG_ERROR(log::Accounts) << error.what();
        ReportConnection(false, std::string("the wallet did not open: ") + error.what());
    }
    // Reached only after a logged failure. The next attempt starts from the beginning, with the
    // close and the file check.
    ScheduleOpenWallet(timings_.retry_ms);
    return false;
}

std::future<bool> MoneroAccount::RestoreWallet(int64_t timeout_ms) {
    return tasks.submit([this, timeout_ms] { return RestoreWalletBody(timeout_ms); });
}

// Rebuilds the wallet from the HD wallet: the key at a fixed path becomes a spend key, then seed
// words, which the process restores from. The same HD seed thus gives the same Monero wallet
// again, and a lost wallet file can be recreated.
bool MoneroAccount::RestoreWalletBody(int64_t timeout_ms) {
    CheckConnected();
    // Goes back to the open, not to the restore: a failed request may still have left a wallet
    // file behind, and the open checks for it before it chooses.
    const auto retry = [this] { ScheduleOpenWallet(timings_.retry_ms); };
    hdwallet::DerivationPath path = coin->GetDerivationPath();
    // Account, change and index are pinned to 0 because any other path would yield a different
    // wallet with different addresses.
    if (!path.IsValid() || !path.SetAccount(0) || !path.SetChange(0) || !path.SetAddressIndex(0)) {
        VLOG_ERROR(log::Accounts) << "Failed to generate derivation path";
        retry();
        return false;
    }
    std::optional<hdwallet::KeyData> key;
    {
        // Held for the derivation only and released at the end of the block, so that other users
        // of the HD wallet do not wait for the restore request.
        auto lock = hd_wallet->Lock();
        hdwallet::KeyRequest request;
        request.SetPath(path).SetCoin(coin).SetDeriveOnly(true).SetUpdateFunc(
            [this](const hdwallet::KeyData& data) { return UpdateKeyFunc(data, std::nullopt); });
        key = lock->GetCoinKeyData(request);
    }
    if (!key) {
        VLOG_ERROR(log::Accounts) << "Failed to generate keys";
        retry();
        return false;
    }
    // A Monero spend key must be a scalar below the ed25519 group order l, and 32 arbitrary bytes
    // may exceed it: l + 5 becomes 5. The seed words encode this reduced value.
    const auto spend = crypto::ed25519::ReduceScalarFromBytes(key->private_key, false);
    std::string words;
    if (!monero::mnemonic::KeyToSeedWords(crypto::ed25519::KeyToBytes(spend, false), words, seed_language_)) {
        VLOG_ERROR(log::Accounts) << "Failed to generate mnemonic";
        retry();
        return false;
    }
    return LogFailure(
        [&] {
            // The words are sent with the language they were made in, since the process needs the
            // matching word list to decode them.
            const nlohmann::json reply =
                observer_->SendRequestWithTimeout<monero::rpcserver::RestoreDeterministicWalletRequest>(
                    Recipient::RpcServer, timeout_ms, wallet_name_, GetWalletPassword(), seed_language_, words,
                    restore_height_, std::string(), true);
            const std::string info = reply.at("info").get<std::string>();
            // Success is told by the reply's text. Any other text is thrown so that it is logged
            // and retried like a failed request; a reply without "info" takes the same way, as
            // at() throws.
            if (Lower(info) != "wallet has been restored successfully.") {
                throw std::runtime_error(info);
            }
            connected_.exchange(true);
            ReportConnection(true);
            VLOG_VERBOSE(log::Accounts) << "Wallet successfully restored";
            ScheduleUpdateWallet(0);
            return true;
        },
        retry);
}

// Runs after each successful open or restore. It only starts work and waits for none of it, so the
// tasks may overlap and finish in any order; the balance follows after one second, the store after
// one minute.
void MoneroAccount::UpdateWallet() {
    ScheduleGetDaemonInfo(0);
    ScheduleStoreWallet(60000);
    ScheduleUpdateBalance(1000);
    // The first pass runs as soon as the wallet is open; what its refresh finds after it moves
    // the balance, which starts another pass.
    ScheduleUpdateHistory(0);
    (void)AutoRefreshWallet(kScheduledTimeoutMs);
    (void)RescanSpent(kScheduledTimeoutMs);
    UpdateAddress();
}

bool MoneroAccount::CloseWalletBody(int64_t timeout_ms) {
    CheckConnected();
    // A refusal and a failed request both give false, with no retry; only a missing connection
    // throws.
    return LogFailure(
        [&] {
            if (!observer_->SendRequestWithTimeout<monero::rpcserver::CloseWalletRequest>(Recipient::RpcServer,
                                                                                         timeout_ms)) {
                VLOG_ERROR(log::Accounts) << "Failed to close wallet";
                return false;
            }
            return true;
        },
        nullptr);
}

std::future<bool> MoneroAccount::StoreWallet(int64_t timeout_ms) {
    return tasks.submit([this, timeout_ms] {
        CheckConnected();
        return StoreWalletBody(timeout_ms);
    });
}

// Leaves the connection check to its caller. An Error books another store after store_retry_ms, a
// refusal returns false without one, and other exceptions pass to the caller.
bool MoneroAccount::StoreWalletBody(int64_t timeout_ms) {
    try {
        if (!observer_->SendRequestWithTimeout<monero::rpcserver::StoreRequest>(Recipient::RpcServer, timeout_ms)) {
            VLOG_ERROR(log::Accounts) << "Failed to store wallet";
            return false;
        }
        return true;
    } catch (const Error& error) {
        VLOG_ERROR(log::Accounts) << error.message;
        ScheduleStoreWallet(timings_.store_retry_ms);
        return false;
    }
}

std::future<bool> MoneroAccount::AutoRefreshWallet(int64_t timeout_ms) {
    return tasks.submit([this, timeout_ms] {
        CheckConnected();
        try {
            // Turns on the process's own periodic refresh, so new blocks are scanned without a
            // request for each pass. A refusal and an Error are both tried again after retry_ms.
            if (!observer_->SendRequestWithTimeout<monero::rpcserver::AutoRefreshRequest>(
                    Recipient::RpcServer, timeout_ms, true, timings_.auto_refresh_period_s)) {
                VLOG_ERROR(log::Accounts) << "Failed to auto refresh wallet";
                ScheduleAutoRefreshWallet(timings_.retry_ms);
                return false;
            }
            return true;
        } catch (const Error& error) {
            VLOG_ERROR(log::Accounts) << error.message;
            ScheduleAutoRefreshWallet(timings_.retry_ms);
            return false;
        }
    });
}

std::future<bool> MoneroAccount::RefreshWallet(int64_t timeout_ms) {
    return tasks.submit([this, timeout_ms] { return RefreshWalletBody(timeout_ms); });
}

bool MoneroAccount::RefreshWalletBody(int64_t timeout_ms) {
    CheckConnected();
    const nlohmann::json reply = observer_->SendRequestWithTimeout<monero::rpcserver::RefreshRequest>(
        Recipient::RpcServer, timeout_ms, restore_height_);
    // Only the presence of the two fields counts, not their values: a refresh that fetched 0
    // blocks is a success.
    return reply.is_object() && reply.contains("blocks_fetched") && reply.contains("received_money");
}

std::future<bool> MoneroAccount::RescanWallet(int64_t timeout_ms) {
    return tasks.submit([this, timeout_ms] { return RescanWalletBody(timeout_ms); });
}

// Makes the process scan the chain from scratch. What the chain does not hold, such as the
// destination addresses of sent payments, is lost from its wallet. Errors pass to the caller.
bool MoneroAccount::RescanWalletBody(int64_t timeout_ms) {
    CheckConnected();
    return observer_->SendRequestWithTimeout<monero::rpcserver::RescanBlockchainRequest>(Recipient::RpcServer,
                                                                                        timeout_ms);
}

std::future<bool> MoneroAccount::RescanSpent(int64_t timeout_ms) {
    return tasks.submit([this, timeout_ms] { return RescanSpentBody(timeout_ms); });
}

// Has the wallet's outputs checked again for being spent, so that the balance does not count money
// already gone.
bool MoneroAccount::RescanSpentBody(int64_t timeout_ms) {
    CheckConnected();
    return observer_->SendRequestWithTimeout<monero::rpcserver::RescanSpentRequest>(Recipient::RpcServer,
                                                                                   timeout_ms);
}

std::future<bool> MoneroAccount::GetDaemonInfo() {
    return tasks.submit([this] {
        // Outside LogFailure on purpose of control flow: without a connection the exception ends
        // the polling instead of booking a retry, and UpdateWallet starts it again after the next
        // open.
        CheckConnected();
        return LogFailure(
            [&] {
                const nlohmann::json height = observer_->SendRequestWithTimeout<monero::rpcserver::GetHeightRequest>(
                    Recipient::Daemon, kNodeTimeoutMs);
                if (!height.is_object() || !height.contains("height") || !height.at("height").is_number()) {
                    throw std::runtime_error("invalid node current height");
                }
                const nlohmann::json fork = observer_->SendRequestWithTimeout<monero::rpcserver::HardForkInfoRequest>(
                    Recipient::Daemon, kNodeTimeoutMs);
                if (!fork.is_object() || !fork.contains("earliest_height") || !fork.at("earliest_height").is_number()) {
                    throw std::runtime_error("invalid hard fork info");
                }
                // Taken only when both replies have passed their checks, so the lock is not held
                // during a request and the two heights are replaced together. After a failure the
                // previous pair stays.
                utils::LockGuard lock(daemon_info_mutex_);
                daemon_info_ = DaemonInfo{height.at("height").get<uint64_t>(), fork.at("earliest_height").get<uint64_t>()};
                // Each success books the next poll itself; a failure books one after retry_ms
                // instead.
                ScheduleGetDaemonInfo(timings_.daemon_poll_ms);
                return true;
            },
            [this] { ScheduleGetDaemonInfo(timings_.retry_ms); });
    });
}

void MoneroAccount::RescanBlockchain() {
    (void)tasks.submit([this] { RescanBlockchainBody(); });
}

void MoneroAccount::RescanBlockchainBody() {
    // Tests and sets in one step, so of two tasks arriving together one goes on and the other
    // leaves without emitting a signal.
    if (scanning.exchange(true)) {
        return;
    }
    Q_EMIT ScanningBlockchainStateChanged(true);
    try {
        const auto database = wallet != nullptr ? WalletContext()->GetDatabase() : nullptr;
        if (!database) {
            VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        } else {
            // A table that cannot be cleared is logged and the rescan goes on.
            if (!database->RemoveAllXmrAddresses()) {
                VLOG_ERROR(log::Database) << "Failed to clear XMR address table";
            }
            if (!database->RemoveAllXmrTransfers()) {
                VLOG_ERROR(log::Database) << "Failed to clear XMR transfers table";
            }
            {
                // Emptied together with the address table, so that no address stays in memory that
                // the table no longer has.
                utils::LockGuard lock(address_cache_mutex_);
                address_cache_.clear();
            }
            // Has its own try so that a failed request skips only the requests after it. If the
            // first one times out, the refresh and the spent check are left out, but the keys,
            // address and balance below are still brought up to date.
            try {
                (void)RescanWalletBody(kRescanTimeoutMs);
                (void)RefreshWalletBody(kRescanTimeoutMs);
                (void)RescanSpentBody(kRescanTimeoutMs);
            } catch (const Error& error) {
                VLOG_ERROR(log::Accounts) << error.message;
            } catch (const std::exception& error) {
                VLOG_ERROR(log::Accounts) << error.what();
            } catch (...) {
            }
            UpdateAllKeys();
            // Starts a task and does not wait for it, as does the balance update, so their signals
            // may arrive after the one that ends the rescan.
            UpdateAddress();
            (void)UpdateBalance();
        }
    } catch (...) {
    }
    // Reached on every path past the first check, because the catch above swallows what is left. A
    // flag left true would turn away later rescans and keep IsReady false. It is cleared before
    // the signal so that listeners see the new state.
    scanning.exchange(false);
    Q_EMIT ScanningBlockchainStateChanged(false);
}

}  // namespace velkor::core::accounts

#include "moc_MoneroAccount.cpp"
