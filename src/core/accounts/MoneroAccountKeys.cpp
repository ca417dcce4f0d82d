// The keys of the Monero account: the HD wallet's Monero keys are mapped onto subaddresses of the
// account's wallet (account index and address index of the path), stored by path; key guards for
// swaps; and the passwords of the account's wallets.

#include "core/accounts/MoneroAccount.h"

#include "app/utils/Log.h"
#include "app/utils/ThreadPool.h"
#include "core/IWalletContext.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/hdwallet/AddressState.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/HDWalletState.h"
#include "core/hdwallet/HDWalletWrapper.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/hdwallet/KeyRequest.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/rpcserver/AddressEntry.h"
#include "core/monero/rpcserver/CreateAddressRequest.h"
#include "core/monero/rpcserver/GetAddressRequest.h"
#include "core/private/crypto/Crypto.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

namespace velkor::core::accounts {

namespace {

using Recipient = monero::MoneroObserver::Recipient;
using UpdateResult = hdwallet::KeyStore::UpdateResult;
// In milliseconds, and applied to each request separately: a key that is looked up and then
// created can wait for two of these.
constexpr int64_t kAddressTimeoutMs = 60000;

// The answer for a key whose state could not be found out. It differs from {true, false, false,
// false}, which says the key was checked and is unused.
const UpdateResult kNotValid{false, false, false, false};

// Base64 of SHA3-256 applied ten times, the first time to `bytes` (secret in, secret out).
std::string DerivePassword(const std::vector<uint8_t>& bytes) {
    // The first round is done here and the loop adds nine, from round 1 to round 9, which makes
    // ten. The 32-byte digest becomes 44 Base64 characters. Changing the round count or the
    // encoding would change each password derived here, and wallets made with the old ones would
    // no longer open.
    crypto::Digest digest = crypto::Hash(bytes.data(), bytes.size(), QCryptographicHash::Sha3_256);
    for (int round = 1; round < 10; ++round) {
        digest = crypto::Hash(digest.data(), digest.size(), QCryptographicHash::Sha3_256);
    }
    const QByteArray text =
        QByteArray(reinterpret_cast<const char*>(digest.data()), static_cast<qsizetype>(digest.size())).toBase64();
    std::fill(digest.begin(), digest.end(), 0);
    return text.toStdString();
}

}  // namespace

// Derives the password from the HD wallet's root private key on the first call and answers from
// wallet_password_ afterwards. The mutex is held throughout, so callers arriving together derive
// it once. The HD wallet's lock is taken inside it; code that holds that lock while waiting for
// this mutex could deadlock.
std::string MoneroAccount::GetWalletPassword() {
    utils::LockGuard lock(wallet_password_mutex_);
    if (wallet_password_) {
        return *wallet_password_;
    }
    std::vector<uint8_t> root;
    {
        auto wallet_lock = hd_wallet->Lock();
        root = wallet_lock->GetRootPrivateKey();
    }
    wallet_password_ = DerivePassword(root);
    // Wipes the local copy of the root key as soon as the password exists.
    std::fill(root.begin(), root.end(), 0);
    return *wallet_password_;
}

// Hashes the account's wallet password followed by the name, so the same name gives the same
// password again and nothing has to be stored for it. An empty name still gives a password other
// than the account's, because the text goes through DerivePassword once more.
std::string MoneroAccount::GetSwapWalletPassword(const std::string& name) {
    const std::string text = GetWalletPassword() + name;
    return DerivePassword(std::vector<uint8_t>(text.begin(), text.end()));
}

// Asks the HD wallet for a key under the coin's path with the category as its change level.
// UpdateKeyFunc judges the candidates; it gets no address list here, so a key whose stored row
// does not settle it costs its own wallet request. Throws instead of returning null.
std::shared_ptr<hdwallet::KeyDataGuard> MoneroAccount::GetKeyDataGuard(coins::CategoryIndexType category) {
    hdwallet::DerivationPath path = coin->GetDerivationPath();
    if (!path.SetChange(static_cast<int32_t>(category))) {
        throw std::runtime_error("failed to set category index");
    }
    std::shared_ptr<hdwallet::KeyDataGuard> guard;
    {
        auto lock = hd_wallet->Lock();
        hdwallet::KeyRequest request;
        request.SetPath(path).SetCoin(coin).SetForceUpdate(true).SetPersistLock(false).SetUpdateFunc(
            [this](const hdwallet::KeyData& key) { return UpdateKeyFunc(key, std::nullopt); });
        guard = lock->GetCoinKeyDataGuard(request);
    }
    if (!guard) {
        throw std::runtime_error("failed to get key data");
    }
    return guard;
}

// Looks up the key of one exact path, where GetKeyDataGuard leaves the choice of key to the HD
// wallet. Throws if there is none.
std::shared_ptr<hdwallet::KeyDataGuard> MoneroAccount::FindKeyDataGuard(const hdwallet::DerivationPath& path) {
    std::shared_ptr<hdwallet::KeyDataGuard> guard;
    {
        auto lock = hd_wallet->Lock();
        hdwallet::KeyRequest request;
        request.SetPath(path).SetCoin(coin).SetUpdateFunc(
            [this](const hdwallet::KeyData& key) { return UpdateKeyFunc(key, std::nullopt); });
        guard = lock->FindCoinKeyDataGuard(request);
    }
    if (!guard) {
        throw std::runtime_error("failed to find key data");
    }
    return guard;
}

std::future<std::shared_ptr<hdwallet::KeyDataGuard>> MoneroAccount::GetSwapKeyDataGuard(
    coins::CategoryIndexType category) {
    // The task uses the account through a bare this, so the account must outlive it. A failure to
    // get the key arrives as an exception from the future, while a lock that could not be saved
    // arrives as a null guard; callers have to handle both.
    return tasks.submit([this, category]() -> std::shared_ptr<hdwallet::KeyDataGuard> {
        std::shared_ptr<hdwallet::KeyDataGuard> guard = GetKeyDataGuard(category);
        hdwallet::AddressState state(guard);
        state.SetSwapLocked(true);
        // Saved before the guard's release switches are changed: if the save fails, the guard goes
        // with its usual release behaviour, and no key stays locked without a record of it.
        if (!hdwallet::HDWalletState(WalletContext()->GetDatabaseSettings()).SaveState(coin->coin_uid, state)) {
            return nullptr;
        }
        // The key stays locked for the swap, across restarts, after the guard goes.
        guard->SetUnlockOnRelease(false);
        guard->SetRemoveStateOnRelease(false);
        return guard;
    });
}

std::future<std::shared_ptr<hdwallet::KeyDataGuard>> MoneroAccount::FindSwapKeyDataGuard(
    const hdwallet::DerivationPath& path) {
    return tasks.submit([this, path] { return FindKeyDataGuard(path); });
}

// Covers change level 0 only. The key behind the account's current address is added even if the HD
// wallet did not list it.
std::vector<hdwallet::KeyData> MoneroAccount::GetUsedKeysList(bool include_locked) {
    hdwallet::DerivationPath path = coin->GetDerivationPath();
    if (!path.SetChange(0)) {
        throw std::runtime_error("failed to set category index");
    }
    std::vector<hdwallet::KeyData> keys;
    {
        auto lock = hd_wallet->Lock();
        hdwallet::KeyRequest request;
        request.SetPath(path).SetCoin(coin).SetIncludeLocked(include_locked).SetUpdateFunc(
            [this](const hdwallet::KeyData& key) { return UpdateKeyFunc(key, std::nullopt); });
        keys = lock->GetCoinUsedKeys(request);
    }
    // Taken only after the block above has released the HD wallet's lock, so the two are not held
    // together here.
    utils::LockGuard lock(address_key_mutex_);
    if (address_key_guard_ && address_key_guard_->GetKeyData()) {
        const hdwallet::KeyData& current = *address_key_guard_->GetKeyData();
        // Compared by path, so a current key that is already among the used ones is not listed
        // twice.
        const bool listed = std::any_of(keys.begin(), keys.end(),
                                        [&](const hdwallet::KeyData& key) { return key.path == current.path; });
        if (!listed) {
            keys.push_back(current);
        }
    }
    return keys;
}

void MoneroAccount::UpdateAllKeys() {
    std::optional<nlohmann::json> addresses;
    try {
        // An empty index array asks for all subaddresses of account 0, so one request serves the
        // whole update. It is made before the HD wallet is locked, so the wait of up to a minute
        // does not block other users of that wallet. If it fails, addresses stays empty and
        // UpdateKeyFunc asks for each key by itself.
        addresses = observer_->SendRequestWithTimeout<monero::rpcserver::GetAddressRequest>(
            Recipient::RpcServer, kAddressTimeoutMs, 0, nlohmann::json::array());
    } catch (const Error& error) {
        VLOG_ERROR(log::Accounts) << error.message;
    }
    auto lock = hd_wallet->Lock();
    hdwallet::KeyRequest request;
    request.SetForceUpdate(true).SetUpdateFunc(
        [this, addresses](const hdwallet::KeyData& key) { return UpdateKeyFunc(key, addresses); });
    lock->UpdateAllKeyData(request);
}

// Finds out whether the key's subaddress exists and was used. The first flag of the result says
// the answer is valid, the second that the key is used. The sources go from cheap to costly: the
// stored row, the given or requested address list, and last the creation of a new subaddress.
hdwallet::KeyStore::UpdateResult MoneroAccount::UpdateKeyFunc(const hdwallet::KeyData& key,
                                                              const std::optional<nlohmann::json>& addresses) {
    const auto database = wallet != nullptr ? WalletContext()->GetDatabase() : nullptr;
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        return kNotValid;
    }
    std::optional<monero::rpcserver::AddressEntry> stored;
    if (!database->GetXmrAddress(key.path, stored)) {
        VLOG_ERROR(log::Database) << "Failed to get XMR address data";
        // An unreadable row counts as no row, and the wallet is asked instead.
        stored.reset();
    }
    // Used is final, so this answer needs no connection. A row stored as unused proves nothing,
    // since a payment may have arrived later, and is checked again.
    if (stored && stored->used) {
        return {true, true, false, false};
    }
    if (observer_ == nullptr ||
        observer_->GetConnectionState() != network::INetworkService::ConnectionState::Connected) {
        return kNotValid;
    }
    const std::optional<uint32_t> account = key.path.GetAccount();
    const std::optional<uint32_t> index = key.path.GetAddressIndex();
    if (!account || !index) {
        return kNotValid;
    }
    // A failed write is only logged: the result still holds, and the next check asks the wallet
    // again.
    const auto store = [&](const monero::rpcserver::AddressEntry& entry) {
        if (!database->AddOrUpdateXmrAddress(key.path, entry)) {
            VLOG_ERROR(log::Accounts) << "Failed to add or update XMR Address";
        }
    };
    try {
        // Stays null when the wallet refuses the index, so the search below is skipped and control
        // goes straight to creation.
        nlohmann::json list;
        if (addresses) {
            list = *addresses;
        } else {
            try {
                list = observer_->SendRequestWithTimeout<monero::rpcserver::GetAddressRequest>(
                    Recipient::RpcServer, kAddressTimeoutMs, *account, nlohmann::json::array({*index}));
            } catch (const Error& error) {
                // The wallet refuses an index it has not made yet; that subaddress is created
                // below. Any other failure (a wallet that is not open, a lost connection, a
                // time-out) says nothing about the subaddress and must not create one.
                if (!monero::rpcserver::GetAddressRequest::IsNoSuchAddress(error)) {
                    throw;
                }
            }
        }
        if (list.is_object() && list.contains("addresses") && list.at("addresses").is_array()) {
            for (const nlohmann::json& entry : list.at("addresses")) {
                // Types are checked first because get() throws on a wrong one, which would end the
                // whole check; this way one malformed entry is just passed over.
                if (!entry.is_object() || !entry.contains("address_index") || !entry.at("address_index").is_number() ||
                    !entry.contains("address") || !entry.at("address").is_string() || !entry.contains("label") ||
                    !entry.at("label").is_string() || !entry.contains("used") || !entry.at("used").is_boolean()) {
                    continue;
                }
                // Compared in 64 bits: narrowed to 32, an index of 4294967301 would pass for 5.
                if (entry.at("address_index").get<uint64_t>() != *index) {
                    continue;
                }
                const bool used = entry.at("used").get<bool>();
                store({*account, *index, entry.at("address").get<std::string>(), entry.at("label").get<std::string>(),
                       used});
                return {true, used, false, false};
            }
        }
        const nlohmann::json created = observer_->SendRequestWithTimeout<monero::rpcserver::CreateAddressRequest>(
            Recipient::RpcServer, kAddressTimeoutMs, *account, std::string());
        if (!created.is_object() || !created.contains("address_index") || !created.at("address_index").is_number() ||
            !created.contains("address") || !created.at("address").is_string()) {
            return kNotValid;
        }
        const uint64_t made = created.at("address_index").get<uint64_t>();
        // The wallet hands out the next free index, not the requested one. With index 5 requested
        // and 4 created, this key stays unresolved, but the wallet has moved on, and a later check
        // can get 5.
        if (made < *index) {
            VLOG_ERROR(log::Accounts) << "An address was created with an address index that is less than the requested index";
            return kNotValid;
        }
        if (made > *index) {
            VLOG_WARN(log::Accounts) << "Created an address with an address index greater than the requested index";
            // With 5 requested and 6 created, subaddress 5 had already been made. Its address is
            // not known here, so nothing is stored, and the key is reported as used to keep it
            // from being taken for a fresh one.
            return {true, true, false, false};
        }
        store({*account, *index, created.at("address").get<std::string>(), std::string(), false});
        return {true, false, false, false};
    } catch (const Error& error) {
        VLOG_ERROR(log::Accounts) << error.message;
    } catch (const std::exception& error) {
        VLOG_ERROR(log::Accounts) << error.what();
    }
    return kNotValid;
}

// Answers from the cache, then from the database, and never asks the wallet: a path that
// UpdateKeyFunc has not stored yet gives nullopt. Misses are not cached, so an address stored
// later is found.
std::optional<std::string> MoneroAccount::GetMoneroPublicAddresByKey(const hdwallet::KeyData& key) const {
    const std::string path = key.path.ToString();
    {
        utils::LockGuard lock(address_cache_mutex_);
        const auto found = address_cache_.find(path);
        if (found != address_cache_.end()) {
            return found->second;
        }
    }
    const auto database = wallet != nullptr ? WalletContext()->GetDatabase() : nullptr;
    if (!database) {
        VLOG_ERROR(log::Database) << "Failed to get an instance of the database class";
        return std::nullopt;
    }
    std::optional<monero::rpcserver::AddressEntry> stored;
    if (!database->GetXmrAddress(key.path, stored)) {
        VLOG_ERROR(log::Database) << "Failed to get XMR address data";
        return std::nullopt;
    }
    if (!stored) {
        return std::nullopt;
    }
    utils::LockGuard lock(address_cache_mutex_);
    // The mutex was free during the database read, so another thread may have added the path
    // meanwhile; emplace then keeps that entry.
    address_cache_.emplace(path, stored->address);
    return stored->address;
}

// An empty string stands for every miss, a database failure as well as an address not stored yet.
std::string MoneroAccount::GetAddressByKey(const hdwallet::KeyData& key) const {
    return GetMoneroPublicAddresByKey(key).value_or(std::string());
}

}  // namespace velkor::core::accounts
