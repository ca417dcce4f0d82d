#include "core/accounts/BitcoinAccount.h"

#include "app/utils/ThreadPool.h"
#include "app/utils/ValueCache.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/hdwallet/KeyRequest.h"

#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace velkor::core::accounts {

namespace {

using hdwallet::KeyData;
using hdwallet::KeyRequest;

}  // namespace

BitcoinAccount::BitcoinAccount(wallet::Wallet* wallet, hdwallet::HDWalletWrapper* hdWallet,
                               std::shared_ptr<coins::Coin> coin, bitcoin::BitcoinObserver* observer,
                               thread_pool* pool, QObject* parent)
    : IAccount(wallet, hdWallet, std::move(coin), pool, parent), observer(observer) {
    qRegisterMetaType<TransactionData>("velkor::core::accounts::BitcoinAccount::TransactionData");
    qRegisterMetaType<uint64_t>("uint64_t");
    qRegisterMetaType<std::function<void()>>("std::function<void()>");
    if (observer != nullptr) {
        FollowConnection(observer);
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
        tasks.Wait();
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
    tasks.submit([this] { SubscribeUsedKeys(); });
    GetUtxo();
    ScheduleUpdateAddress(kFirstUpdateDelayMs);
    ScheduleUpdateBalance(kFirstUpdateDelayMs);
    // The first pass runs as soon as the account is connected: after a start, what came or went
    // while the wallet was closed is listed with the balance that shows it.
    ScheduleUpdateHistory(0);
}

void BitcoinAccount::OnBitcoinObserverDisconnected() {
    connected.exchange(false);
    {
        utils::LockGuard lock(status_mutex);
        statuses.clear();
        ++status_generation;
    }
    // Nothing waits for the answers of a connection gone.
    statuses_changed.notify_all();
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
    {
        // The newest status wins over the subscription's answer, whichever is handled first.
        utils::LockGuard lock(status_mutex);
        if (params->size() >= 2 && (params->at(1).is_string() || params->at(1).is_null())) {
            statuses.insert_or_assign(scriptHash, params->at(1).dump());
        } else {
            statuses.erase(scriptHash);
        }
    }
    RefreshNotifiedKey(scriptHash);
}

void BitcoinAccount::RefreshNotifiedKey(const std::string& scriptHash) {
    const auto filter = [this, scriptHash](const KeyData& key) { return GetKeyScriptHash(key) == scriptHash; };
    tasks.submit([this, filter] { RecheckKey(filter); });
    // A key's history moves on when a payment it sent is mined: its row is confirmed now rather
    // than at the next history pass.
    QueueSentPaymentsCheck([this] { ConfirmSentTransactions(); });
    tasks.submit([this, filter] {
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
        // The current receive key was notified: the address moves on once the key counts as used.
        // Told by its path: the re-check submitted beside this task marks the key used, and the
        // copy found above may have been taken before it did, so a comparison of the whole key
        // (its flags too) missed the payment, and the address stayed on a paid key.
        utils::LockGuard lock(key_mutex);
        if (key_guard && key_guard->GetKeyData() && key_guard->GetKeyData()->path == key->path) {
            UpdateAddress();
        }
    });
}

}  // namespace velkor::core::accounts

#include "moc_BitcoinAccount.cpp"
