/*
 * Carries the work common to all accounts: recording sent payments, marking them mined, queueing
 * follow-up tasks and tracking the server connection. Database rows are written first and
 * announced through HistoryUpdated afterwards, so listeners hear only of rows that were stored.
 * Background work goes through `tasks`, with an atomic flag per kind of job merging repeated
 * requests. Connection reports from the network service all pass through ReportConnection, which
 * keeps the state under its own mutex and signals only changes.
 */
#include "core/accounts/IAccount.h"

#include "app/utils/Log.h"
#include "core/IWalletContext.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/network/service/INetworkService.h"

namespace velkor::core::accounts {

IAccount::IAccount(wallet::Wallet* wallet, hdwallet::HDWalletWrapper* hdWallet, std::shared_ptr<coins::Coin> coin,
                   thread_pool* pool, QObject* parent)
    : QObject(parent), wallet(wallet), hd_wallet(hdWallet), coin(std::move(coin)), pool(pool) {
    RegisterAccountMetaTypes();
}

IAccount::~IAccount() {
    coin.reset();
}

wallet::IWalletContext* IAccount::WalletContext() const {
    return wallet::IWalletContext::Of(wallet);
}

// Failures are logged instead of thrown, so a database problem does not reach the caller as a
// failed payment.
void IAccount::RecordSentPayment(const AddressHistory& sent) {
    try {
        const auto database = wallet != nullptr ? WalletContext()->GetDatabase() : nullptr;
        if (!database) {
            VLOG_ERROR(log::Database) << "Sent payment not recorded: no database";
            return;
        }
        AddressHistory added;
        for (const TxHistoryItem& item : sent.items) {
            bool stored = false;
            // The return value tells whether the database call worked, `stored` whether the row
            // was new. A row already present is neither an error nor announced again.
            if (!database->AddTxHistoryIfAbsent(item, stored)) {
                VLOG_ERROR(log::Database) << "Sent payment " << item.tx_hash << " not recorded";
            } else if (stored) {
                added.items.push_back(item);
            }
        }
        if (!added.items.empty()) {
            Q_EMIT HistoryUpdated(added);
        }
    } catch (const std::exception& e) {
        VLOG_ERROR(log::Database) << "Sent payment not recorded: " << e.what();
    }
}

// Reads the coin's unmined rows, asks `mined` which of them have a block time, and stores those as
// mined. A hash absent from the answer stays open for a later call, as do all remaining rows when
// an exception ends the pass.
void IAccount::ConfirmSentPayments(const MinedTimes& mined, const RestateRow& restate) {
    try {
        const auto database = wallet != nullptr ? WalletContext()->GetDatabase() : nullptr;
        if (!database || !coin) {
            return;
        }
        AddressHistory confirmed;
        {
            // Held from the read to the last write, so that no other holder of this mutex changes
            // the rows in between. The signal below is emitted after its release, since a directly
            // connected slot may need the lock itself.
            utils::LockGuard lock(history_rows_mutex);
            std::optional<AddressHistory> open;
            if (!database->GetUnminedTxHistory(coin->coin_uid, open)) {
                VLOG_ERROR(log::Database) << "Unmined transactions not read";
                return;
            }
            if (!open || open->items.empty()) {
                return;
            }
            const auto times = mined(open->items);
            for (TxHistoryItem item : open->items) {
                const auto found = times.find(item.tx_hash);
                if (found == times.end()) {
                    continue;
                }
                item.mined = true;
                // A time of 0 still marks the row mined but keeps the timestamp it already had.
                if (found->second > 0) {
                    item.timestamp = found->second;
                }
                // Runs after the mined mark and time are set and before the row is stored, so its
                // changes are saved and announced too.
                if (restate) {
                    restate(item);
                }
                if (!database->AddOrUpdateTxHistory(item)) {
                    VLOG_ERROR(log::Database) << "Mined transaction " << item.tx_hash << " not stored";
                    continue;
                }
                confirmed.items.push_back(std::move(item));
            }
        }
        if (!confirmed.items.empty()) {
            Q_EMIT HistoryUpdated(confirmed);
        }
    } catch (const std::exception& e) {
        VLOG_VERBOSE(log::Accounts) << "Transactions left unconfirmed until a later look: " << e.what();
    }
}

void IAccount::QueueSentPaymentsCheck(std::function<void()> check) {
    if (sent_check_queued_.exchange(true)) {
        return;
    }
    tasks.submit([this, check = std::move(check)] {
        // Cleared before the check runs: a request arriving during it queues another pass instead
        // of being lost, and an exception in the check cannot leave the flag set.
        sent_check_queued_ = false;
        check();
    });
}

void IAccount::QueueHistoryPass() {
    if (history_pass_queued_.exchange(true)) {
        return;
    }
    // UpdateHistory may submit a job of its own, so its future is dropped; waiting here could
    // block the worker that job needs. The task uses `this` and a virtual call, so a subclass has
    // to wait for its tasks in its own destructor.
    tasks.submit([this] {
        history_pass_queued_ = false;
        (void)UpdateHistory();
    });
}

bool IAccount::IsTestnet() const {
    return coin && coin->derivation_coin_type == coins::CoinType::TestnetCoin;
}

bool IAccount::IsScanningBlockchain() const {
    return scanning.load();
}

std::optional<bool> IAccount::GetConnectionState() const {
    utils::LockGuard lock(connection_mutex_);
    return connection_state_;
}

std::string IAccount::GetConnectionProblem() const {
    utils::LockGuard lock(connection_mutex_);
    return connection_problem_;
}

void IAccount::ReportConnection(bool connected, const std::string& reason) {
    bool changed = false;
    std::string loss;
    {
        utils::LockGuard lock(connection_mutex_);
        // While no state has been reported, the empty optional equals neither value, so the first
        // report counts as a change.
        changed = connection_state_ != connected;
        if (connected) {
            connection_problem_.clear();
            // Lets the next loss be logged again after a recovery.
            loss_logged_ = false;
        } else if (!reason.empty() && reason != connection_problem_) {
            // A loss without a reason signals once; when "timeout" follows, it is stored,
            // signalled and logged. The same text again does nothing, while a different one
            // signals again without a second warning.
            connection_problem_ = reason;
            changed = true;
        }
        connection_state_ = connected;
        // A loss is told with its reason, which may come only with the first failed retry; after
        // that the same state is not told again however often the retries fail.
        if (!connected && !loss_logged_ && !connection_problem_.empty()) {
            loss_logged_ = true;
            loss = connection_problem_;
        }
    }
    const std::string code = coin ? coin->code : std::string();
    if (!loss.empty()) {
        VLOG_WARN(log::Accounts) << code << " account cannot reach its server: " << loss;
    }
    if (!changed) {
        return;
    }
    if (connected) {
        VLOG_INFO(log::Accounts) << code << " account connected";
    }
    // Emitted outside the lock, because a directly connected slot may call GetConnectionState,
    // which takes the same mutex.
    Q_EMIT ConnectionStateChanged(connected);
}

void IAccount::FollowConnection(network::INetworkService* service) {
    if (service == nullptr) {
        return;
    }
    using network::INetworkService;
    // Passing `this` as context ends these connections when the account is destroyed.
    connect(service, &INetworkService::Connected, this, [this] { ReportConnection(true); });
    connect(service, &INetworkService::Disconnected, this, [this] { ReportConnection(false); });
    connect(service, &INetworkService::ConnectionNotification, this,
            [this, service](common::NotificationType type, const QString& text) {
                const bool failure =
                    type == common::NotificationType::Error || type == common::NotificationType::Critical;
                // An error reported while the service is still connected concerns something else
                // than the link and must not mark the account offline.
                if (failure &&
                    service->GetConnectionState() != INetworkService::ConnectionState::Connected) {
                    ReportConnection(false, text.toStdString());
                }
            });
}

// Queued signals need their argument types registered under these names. Each account's
// constructor calls this, and repeated registration does no harm.
void RegisterAccountMetaTypes() {
    qRegisterMetaType<Balance>("velkor::core::Balance");
    qRegisterMetaType<FeeInfo>("velkor::core::FeeInfo");
    qRegisterMetaType<IAccount::Addresses>("velkor::core::accounts::IAccount::Addresses");
    RegisterAddressHistoryMetaType();
}

}  // namespace velkor::core::accounts

#include "moc_IAccount.cpp"
