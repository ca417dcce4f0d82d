// The data operations of the Monero account: balance, history, receive address, address list,
// network fee, sync test and daemon height.

#include "core/accounts/MoneroAccount.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "app/utils/ThreadPool.h"
#include "app/utils/ValueCache.h"
#include "core/IWalletContext.h"
#include "core/accounts/AddressHistoryBuilder.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/identity/WalletId.h"
#include "core/monero/MoneroBalance.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/rpcserver/EstimateTxSizeAndWeightRequest.h"
#include "core/monero/rpcserver/GetBalanceRequest.h"
#include "core/monero/rpcserver/GetFeeEstimateRequest.h"
#include "core/monero/rpcserver/GetHeightRequest.h"
#include "core/monero/rpcserver/GetTransfersRequest.h"
#include "core/monero/rpcserver/GetVersionRequest.h"
#include "core/monero/rpcserver/GetWalletHeightRequest.h"
#include "core/monero/rpcserver/IncomingTransfersRequest.h"
#include "core/monero/rpcserver/RecordFields.h"

#include <QScopeGuard>

#include <nlohmann/json.hpp>

#include <limits>
#include <map>
#include <set>

namespace velkor::core::accounts {

namespace {

using Recipient = monero::MoneroObserver::Recipient;
constexpr int64_t kRequestTimeoutMs = 10000;
constexpr int64_t kSyncTimeoutMs = 5000;
constexpr int64_t kNodeHeightTimeoutMs = 60000;
constexpr uint64_t kUnconfirmedThreshold = 10;

// A numeric member of an object, or nothing.
std::optional<uint64_t> Number(const nlohmann::json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object.at(key).is_number()) {
        return std::nullopt;
    }
    try {
        return monero::rpcserver::ReadValue<uint64_t>(object.at(key));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string CacheKey(const coins::Coin& coin, const char* what) {
    return "Account::" + coin.coin_uid + "::" + what;
}

}  // namespace

std::future<Balance> MoneroAccount::UpdateBalance() {
    return tasks.submit([this] { return UpdateBalanceBody(); });
}

Balance MoneroAccount::UpdateBalanceBody() {
    // The next scheduled run follows whether this one returns or throws.
    const auto next = qScopeGuard([this] {
        if (balance_update_pending_.exchange(false)) {
            ScheduleUpdateBalance(timings_.balance_period_ms);
        }
    });
    CheckConnected();
    // Not strict: the wallet's own transactions in the pool already count, their inputs as spent
    // and their change as locked, so the balance drops by a payment's amount and fee at once,
    // not once it is mined.
    const nlohmann::json result = observer_->SendRequestWithTimeout<monero::rpcserver::GetBalanceRequest>(
        Recipient::RpcServer, kRequestTimeoutMs, 0, nlohmann::json::array({0}), false, false);
    Balance balance = monero::ReadMoneroBalance(result);
    // The wallet process counts the pool's payments to it in its balance (not in its unlocked
    // part): they are taken out of the locked rest and shown apart as pending, never as held.
    const monero::rpcserver::GetTransfersResponse pool =
        observer_->SendRequestWithTimeout<monero::rpcserver::GetTransfersRequest>(
            Recipient::RpcServer, kRequestTimeoutMs, false, false, false, false, true, false, std::nullopt,
            std::nullopt, 0, nlohmann::json::array(), false);
    // A payment of this wallet whose relay got no answer is unknown to the process as its own.
    // Depending on what it has read of the pool since, it counts the outputs the payment spent as
    // unspent or as spent, and the change as a payment from someone else or not at all. While the
    // pool holds the payment, the outputs it spent (found by their key images) come off the
    // unlocked part where the process still counts them, and the change (what they held less the
    // amount and fee) is in the locked rest once, as for a payment the process knows.
    const std::map<std::string, UnsureSend> unsure = UnsureSendsInPool();
    int256_t unlocked(balance.confirmed);
    std::map<std::string, std::pair<uint64_t, bool>> outputs;  // key image: amount, spent
    if (!unsure.empty()) {
        try {
            const nlohmann::json incoming =
                observer_->SendRequestWithTimeout<monero::rpcserver::IncomingTransfersRequest>(
                    Recipient::RpcServer, kRequestTimeoutMs, "all", 0)
                    .value("transfers", nlohmann::json::array());
            for (const auto& output : incoming) {
                const std::optional<uint64_t> amount = Number(output, "amount");
                if (amount && output.value("key_image", nlohmann::json()).is_string()) {
                    outputs[utils::ToLower(output.at("key_image").get<std::string>())] = {
                        *amount, output.value("spent", false)};
                }
            }
        } catch (const std::exception& e) {
            VLOG_VERBOSE(log::Accounts) << "Outputs of a send of unknown outcome not read: " << e.what();
        }
    }
    std::set<std::string> changeListed;
    for (const auto& entry : pool.pool) {
        const std::string txid = utils::ToLower(entry.txid);
        if (unsure.count(txid) != 0) {
            changeListed.insert(txid);
            continue;
        }
        balance.unconfirmed -= int256_t(entry.amount);
        if (!entry.double_spend_seen) {
            balance.incoming += entry.amount;
        }
    }
    for (const auto& [txid, send] : unsure) {
        int256_t held = 0;
        bool known = !send.key_images.empty();
        for (const std::string& image : send.key_images) {
            const auto output = outputs.find(utils::ToLower(image));
            if (output == outputs.end()) {
                known = false;
                break;
            }
            held += output->second.first;
            if (!output->second.second) {
                unlocked -= int256_t(output->second.first);
            }
        }
        if (!known) {
            // Outputs not told apart (a send remembered without them): taken off as the amount
            // and fee, with a change the process counts as someone else's payment.
            unlocked -= int256_t(send.spent);
            for (const auto& entry : pool.pool) {
                if (utils::ToLower(entry.txid) == txid) {
                    unlocked -= int256_t(entry.amount);
                }
            }
            continue;
        }
        if (changeListed.count(txid) == 0 && held > int256_t(send.spent)) {
            balance.unconfirmed += held - int256_t(send.spent);
        }
    }
    balance.confirmed = unlocked > 0 ? uint256_t(unlocked) : uint256_t(0);
    if (balance.unconfirmed < 0) {
        balance.unconfirmed = 0;
    }
    const std::optional<Balance> last = GetLastBalance();
    if (!last || *last != balance) {
        // A payment may have used the receive address: pick the first free one again.
        UpdateAddress();
    }
    if (last && *last != balance) {
        QueueHistoryPass();
    }
    Q_EMIT BalanceUpdated(balance);
    velkor::utils::ValueCache::Set(WalletContext()->GetWalletId().text, QVariant::fromValue(balance),
                                   CacheKey(*coin, "Balance"));
    return balance;
}

std::optional<Balance> MoneroAccount::GetLastBalance() const {
    const QVariant value = velkor::utils::ValueCache::Get(WalletContext()->GetWalletId().text, CacheKey(*coin, "Balance"));
    if (!value.canConvert<Balance>()) {
        return std::nullopt;
    }
    return value.value<Balance>();
}

std::optional<FeeInfo> MoneroAccount::GetLastNetworkFee() const {
    const QVariant value = velkor::utils::ValueCache::Get(WalletContext()->GetWalletId().text, CacheKey(*coin, "NetworkFee"));
    if (!value.canConvert<FeeInfo>()) {
        return std::nullopt;
    }
    return value.value<FeeInfo>();
}

std::future<AddressHistory> MoneroAccount::UpdateHistory() {
    return tasks.submit([this] { return UpdateHistoryBody(); });
}

AddressHistory MoneroAccount::UpdateHistoryBody() {
    bool succeeded = false;
    const auto next = qScopeGuard([this, &succeeded] {
        if (history_update_pending_.exchange(false)) {
            ScheduleUpdateHistory(succeeded ? timings_.history_period_ms : timings_.history_retry_ms);
        }
    });
    CheckConnected();
    const auto database = WalletContext()->GetDatabase();
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        throw std::runtime_error("Failed to get an instance of the database class");
    }
    const std::optional<uint64_t> start = GetMinMaxBlockHeight(database);
    const monero::rpcserver::GetTransfersResponse transfers =
        observer_->SendRequestWithTimeout<monero::rpcserver::GetTransfersRequest>(
            Recipient::RpcServer, kRequestTimeoutMs, true, true, false, false, true, true, start, std::nullopt, 0,
            nlohmann::json::array(), false);
    const std::optional<std::string> address = GetCurrentAddress();
    if (!address || address->empty()) {
        throw std::runtime_error("invalid address");
    }
    AddressHistoryBuilder builder({*address});
    UpdateHistoryXmr(transfers, builder);
    succeeded = true;
    return builder.GetHistory();
}

std::optional<uint64_t> MoneroAccount::GetMinMaxBlockHeight(
    const std::shared_ptr<database::IVelkorDatabase>& database) const {
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        return 0;
    }
    std::optional<monero::rpcserver::GetTransfersResponse> unconfirmed;
    if (!database->GetUnconfirmedXmrTransfers(kUnconfirmedThreshold, unconfirmed)) {
        VLOG_ERROR(log::Database) << "Failed get unconfirmed XMR transfers";
        unconfirmed.reset();
    }
    if (unconfirmed) {
        if (const std::optional<uint64_t> lowest = unconfirmed->GetMinHeight()) {
            return *lowest == 0 ? 0 : *lowest - 1;
        }
    }
    std::optional<uint64_t> highest;
    if (!database->GetMaxXmrBlockHeight(highest)) {
        VLOG_ERROR(log::Database) << "Failed get max block height XMR transfers";
    }
    return highest.value_or(0);
}

void MoneroAccount::UpdateHistoryXmr(const monero::rpcserver::GetTransfersResponse& transfers,
                                     AddressHistoryBuilder& builder) {
    const auto database = WalletContext()->GetDatabase();
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        return;
    }
    // The pool's payments to the wallet are listed at once, not mined; the store of transfers
    // keeps only what the chain holds, whose heights the next pass starts from.
    monero::rpcserver::GetTransfersResponse mined = transfers;
    mined.pool.clear();
    if (!database->AddOrUpdateXmrTransfers(mined)) {
        VLOG_ERROR(log::Database) << "Failed to add or update XMR transfers";
    }
    monero::rpcserver::GetTransfersResponse listed = transfers;
    if (!listed.pool.empty()) {
        // The change of a payment of this wallet that the process does not know as its own (its
        // relay got no answer) comes as a payment to it: the payment's row stays as sent. So do
        // payments the pool saw spent elsewhere.
        const std::map<std::string, UnsureSend> unsure = UnsureSendsInPool();
        std::erase_if(listed.pool, [&](const monero::rpcserver::TransferEntry& entry) {
            if (entry.double_spend_seen || unsure.count(utils::ToLower(entry.txid)) != 0) {
                return true;
            }
            std::optional<TxHistoryItem> stored;
            return database->GetTxHistory(entry.txid, stored) && stored && stored->coin_uid == coin->coin_uid &&
                   stored->direction == 1;
        });
    }
    builder.AddXmrTransfers(coin, listed);
    AddressHistory history = builder.GetHistory();
    // A wallet that did not relay a payment itself (its relay got no answer) knows no recipient
    // of it: the row keeps the recipients the send recorded.
    for (TxHistoryItem& item : history.items) {
        if (item.direction != 1 || (item.to && !item.to->empty())) {
            continue;
        }
        std::optional<TxHistoryItem> stored;
        if (database->GetTxHistory(item.tx_hash, stored) && stored && stored->coin_uid == item.coin_uid &&
            stored->to && !stored->to->empty()) {
            item.to = stored->to;
        }
    }
    if (!database->AddOrUpdateTxHistory(history)) {
        VLOG_ERROR(log::Database) << "Failed to add or update tx history";
    }
    if (!history.items.empty()) {
        Q_EMIT HistoryUpdated(history);
    }
}

std::future<FeeInfo> MoneroAccount::UpdateNetworkFee() {
    return tasks.submit([this] { return UpdateNetworkFeeBody(); });
}

FeeInfo MoneroAccount::UpdateNetworkFeeBody() {
    CheckConnected();
    std::optional<DaemonInfo> daemon;
    {
        utils::LockGuard lock(daemon_info_mutex_);
        daemon = daemon_info_;
    }
    if (!daemon) {
        throw std::runtime_error("invalid daemon info");
    }
    const nlohmann::json estimate =
        observer_->SendRequestWithTimeout<monero::rpcserver::EstimateTxSizeAndWeightRequest>(
            Recipient::RpcServer, kRequestTimeoutMs, 1, 2, 16, true);
    if (!Number(estimate, "size") || !Number(estimate, "weight")) {
        throw std::runtime_error("invalid tx fee and size");
    }
    const nlohmann::json fees =
        observer_->SendRequestWithTimeout<monero::rpcserver::GetFeeEstimateRequest>(Recipient::Daemon, -1);
    const uint256_t amount = FeeFromEstimates(estimate, fees, *daemon);
    FeeInfo info;
    info.coin = coin;
    info.value = amount;
    VLOG_VERBOSE(log::Accounts) << "Estimate fee: " << info.ToString(-1) << " XMR";
    Q_EMIT NetworkFeeUpdated(info);
    velkor::utils::ValueCache::Set(WalletContext()->GetWalletId().text, QVariant::fromValue(info),
                                   CacheKey(*coin, "NetworkFee"));
    return info;
}

uint256_t MoneroAccount::FeeFromEstimates(const nlohmann::json& size_and_weight, const nlohmann::json& fees,
                                          const DaemonInfo& daemon) {
    const auto size = Number(size_and_weight, "size");
    const auto weight = Number(size_and_weight, "weight");
    if (!size || !weight) {
        throw std::runtime_error("invalid tx fee and size");
    }
    const auto fee = Number(fees, "fee");
    const auto mask = Number(fees, "quantization_mask");
    // A mask of 0 would divide by zero below; such an estimate is unusable.
    if (!fees.is_object() || !fees.contains("status") || !fees.at("status").is_string() ||
        fees.at("status").get<std::string>() != "OK" || !fee || !fees.contains("fees") ||
        !fees.at("fees").is_array() || !mask || *mask == 0) {
        throw std::runtime_error("invalid fee estimate");
    }
    uint64_t rate = *fee;
    if (!fees.at("fees").empty()) {
        try {
            rate = monero::rpcserver::ReadValue<uint64_t>(fees.at("fees").front());
        } catch (const std::exception&) {
            throw std::runtime_error("invalid fee estimate");
        }
    }
    // Computed wide so that a hostile estimate cannot wrap the fee around to a small value.
    if (daemon.height < daemon.earliest_height || daemon.earliest_height == std::numeric_limits<uint64_t>::max()) {
        return uint256_t(rate) * ((uint256_t(*size) + 1023) / 1024);
    }
    const uint256_t t = uint256_t(rate) * *weight + *mask - 1;
    return t - (t % *mask);
}

void MoneroAccount::UpdateAddress() {
    (void)tasks.submit([this] { UpdateAddressBody(); });
}

void MoneroAccount::UpdateAddressBody() {
    // Whether a subaddress is used only the open wallet can tell. Its opening updates the address
    // itself, so an update asked before it (the side bar asks at start) waits for that one rather
    // than failing, logging an error and retrying every few seconds while there is no wallet.
    if (!IsConnected()) {
        return;
    }
    std::optional<std::string> address;
    try {
        utils::LockGuard lock(address_key_mutex_);
        {
            utils::LockGuard current(current_address_mutex_);
            current_address_.reset();
        }
        address_key_guard_.reset();
        address_key_guard_ = GetKeyDataGuard(coins::CategoryIndexType::Receive);
        if (!address_key_guard_) {
            ScheduleUpdateAddress(timings_.retry_ms);
            return;
        }
        const std::string text = GetAddressByKey(*address_key_guard_->GetKeyData());
        if (text.empty()) {
            // The key's subaddress row is not written yet; the key update writes it.
            ScheduleUpdateAddress(timings_.retry_ms);
            return;
        }
        utils::LockGuard current(current_address_mutex_);
        current_address_ = text;
        address = text;
    } catch (const std::exception& error) {
        VLOG_ERROR(log::Accounts) << error.what();
        ScheduleUpdateAddress(timings_.retry_ms);
        return;
    }
    (void)UpdateBalance();
    Q_EMIT AddressUpdated(*address);
}

std::optional<std::string> MoneroAccount::GetCurrentAddress() const {
    utils::LockGuard lock(current_address_mutex_);
    return current_address_;
}

std::future<IAccount::Addresses> MoneroAccount::GetAllAddresses() {
    return tasks.submit([this] { return CollectAllAddresses(); });
}

IAccount::Addresses MoneroAccount::CollectAllAddresses() {
    Addresses addresses;
    for (const hdwallet::KeyData& key : GetUsedKeysList(false)) {
        addresses.push_back(GetAddressByKey(key));
    }
    return addresses;
}

void MoneroAccount::RequestAllAddresses(QUuid uuid) {
    (void)tasks.submit([this, uuid] {
        const Addresses addresses = CollectAllAddresses();
        Q_EMIT ResponseAllAddresses(uuid, addresses);
        return true;
    });
}

bool MoneroAccount::IsSynced() const {
    try {
        CheckConnected();
        const nlohmann::json version = observer_->SendRequestWithTimeout<monero::rpcserver::GetVersionRequest>(
            Recipient::RpcServer, kSyncTimeoutMs);
        if (Number(version, "version").value_or(0) < 1) {
            return false;
        }
        const nlohmann::json wallet_height =
            observer_->SendRequestWithTimeout<monero::rpcserver::GetWalletHeightRequest>(Recipient::RpcServer,
                                                                                        kSyncTimeoutMs);
        const auto height = Number(wallet_height, "height");
        if (!height || *height < 1) {
            return false;
        }
        const nlohmann::json node = observer_->SendRequestWithTimeout<monero::rpcserver::GetHeightRequest>(
            Recipient::Daemon, kSyncTimeoutMs);
        const auto node_height = Number(node, "height");
        if (!node_height || *node_height == 0) {
            return false;
        }
        return *height == *node_height;
    } catch (const Error& error) {
        VLOG_ERROR(velkor::log::Main) << error.message;
    } catch (const std::exception& error) {
        VLOG_ERROR(velkor::log::Main) << error.what();
    } catch (...) {
    }
    return false;
}

std::future<uint64_t> MoneroAccount::GetNodeBlockHeight() {
    return tasks.submit([this] {
        CheckConnected();
        const nlohmann::json reply = observer_->SendRequestWithTimeout<monero::rpcserver::GetHeightRequest>(
            Recipient::Daemon, kNodeHeightTimeoutMs);
        const auto height = Number(reply, "height");
        if (!height) {
            throw std::runtime_error("invalid node current height");
        }
        return *height;
    });
}

}  // namespace velkor::core::accounts
