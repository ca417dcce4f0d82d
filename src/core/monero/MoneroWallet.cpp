#include "core/monero/MoneroWallet.h"

#include "app/utils/Context.h"
#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"
#include "core/monero/Address.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/rpcserver/AutoRefreshRequest.h"
#include "core/monero/rpcserver/CloseWalletRequest.h"
#include "core/monero/rpcserver/GenerateFromKeysRequest.h"
#include "core/monero/rpcserver/GetBalanceRequest.h"
#include "core/monero/rpcserver/GetTransferByTxidRequest.h"
#include "core/monero/rpcserver/GetTransfersRequest.h"
#include "core/monero/rpcserver/GetWalletHeightRequest.h"
#include "core/monero/rpcserver/IncomingTransfersRequest.h"
#include "core/monero/rpcserver/OpenWalletRequest.h"
#include "core/monero/rpcserver/RefreshRequest.h"
#include "core/monero/rpcserver/RelayTxRequest.h"
#include "core/monero/rpcserver/SweepAllRequest.h"
#include "core/private/crypto/ec/Ed25519.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <stdexcept>

namespace velkor::core::monero {

namespace {

using Recipient = MoneroObserver::Recipient;
constexpr auto kSwapWalletLog = velkor::log::Main;
// How long an operation waits for a wallet process that its wallet's hold started: it opens its
// port about a second after its start, longer on a loaded machine.
constexpr int64_t kProcessStartWaitMs = 120000;
const char kAlreadyExists[] = "Wallet already exists.";
// The wallet process's code for a wallet whose keys file is there already; a kill while it made
// the wallet leaves the keys file without its cache, and then this is the answer ("Cannot create
// wallet. Already exists.") rather than the text above.
constexpr int kWalletExistsCode = -21;

struct MoneroWalletLock {
    std::mutex mutex;
    std::atomic<bool> in_use{false};
    // The wallet an OpenKept left open in the swaps' wallet-rpc, empty when none or not known.
    // Written by the pool threads of the MoneroWallet holding `mutex`, read by any thread.
    std::mutex kept_mutex;
    std::string kept;
    // The wallet a restore has just made, which the process holds open from then on: an OpenKept
    // of it takes it as opened. Opening it again would cost the process a fresh RSA key of the
    // client it sets up for every wallet it opens (about two seconds of CPU). Cleared with `kept`.
    std::string made;
};

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Entries live for the whole run.
std::shared_ptr<MoneroWalletLock> FindOrCreateLock(const std::string& id) {
    static std::map<std::string, std::shared_ptr<MoneroWalletLock>> registry;
    auto& entry = registry[id];
    if (!entry) {
        entry = std::make_shared<MoneroWalletLock>();
    }
    return entry;
}

std::shared_ptr<MoneroWalletLock> LockOf(const std::string& id) {
    std::lock_guard registry(RegistryMutex());
    return FindOrCreateLock(id);
}

std::string KeptOf(const std::string& id) {
    const std::shared_ptr<MoneroWalletLock> lock = LockOf(id);
    std::lock_guard kept(lock->kept_mutex);
    return lock->kept;
}

// Any change of the wallet open in the process ends both what OpenKept left open and what a
// restore just made, unless `made` names the wallet the change made.
void SetKept(const std::string& id, const std::string& name, const std::string& made = {}) {
    const std::shared_ptr<MoneroWalletLock> lock = LockOf(id);
    std::lock_guard kept(lock->kept_mutex);
    lock->kept = name;
    lock->made = made;
}

std::string MadeOf(const std::string& id) {
    const std::shared_ptr<MoneroWalletLock> lock = LockOf(id);
    std::lock_guard kept(lock->kept_mutex);
    return lock->made;
}

// The error-table rows of the reading operations: request errors and standard exceptions are
// logged and passed on (the latter as plain standard exceptions), anything else gives `empty`.
template <typename T, typename F>
T LoggedRead(F&& body, T empty) {
    try {
        return body();
    } catch (const Error& error) {
        VLOG_ERROR(kSwapWalletLog) << error.message;
        throw;
    } catch (const std::exception& error) {
        VLOG_ERROR(kSwapWalletLog) << error.what();
        throw std::runtime_error(error.what());
    } catch (...) {
        return empty;
    }
}

// A sweep of every unlocked output of the wallet to `address`, spendable at once.
rpcserver::SweepAllParams SweepParams(const std::string& address) {
    rpcserver::SweepAllParams params;
    params.address = address;
    params.subaddr_indices_all = true;
    params.ring_size = 7;
    params.unlock_time = 0;
    return params;
}

// The request-error row of Open, Close and the refreshes: logged and passed on.
template <typename F>
auto Logged(F&& body) {
    try {
        return body();
    } catch (const Error& error) {
        VLOG_ERROR(kSwapWalletLog) << error.message;
        throw;
    }
}

// A restore answered "Wallet already exists." finds the wallet a previous run of the step made;
// `existed` tells that answer apart, the only one after which the process surely has the same
// wallet open as before. One answered with the process's "exists" code finds that wallet's keys
// file, whatever state a kill left its other files in: it is made, and opening it reads it.
bool Restored(const std::function<nlohmann::json()>& send, const char* success, bool& existed) {
    existed = false;
    try {
        const nlohmann::json result = send();
        const auto info = result.find("info");
        return info != result.end() && info->is_string() && info->get<std::string>() == success;
    } catch (const Error& error) {
        if (error.message == kAlreadyExists) {
            existed = true;
            return true;
        }
        if (error.code == kWalletExistsCode) {
            VLOG_INFO(kSwapWalletLog) << "The wallet's keys file is there already: " << error.message;
            return true;
        }
        VLOG_ERROR(kSwapWalletLog) << error.message;
        throw;
    } catch (const std::exception& error) {
        VLOG_ERROR(kSwapWalletLog) << error.what();
        throw std::runtime_error(error.what());
    } catch (...) {
        return false;
    }
}

// Refuses keys that do not belong to the address before a wallet is made of them: the wallet-rpc
// makes one anyway, under the address given, and a later restore of the same name would take
// that wallet as already made. A view key of another address would never see the swap's funds,
// a spend key of another could never sweep them. The keys are secrets; only public points are
// compared.
void CheckKeysMatchAddress(const std::string& address, const std::string& view_key,
                           const std::optional<std::string>& spend_key) {
    const std::optional<AddressKeys> keys = PublicKeysFromAddress(address);
    if (!keys) {
        throw std::runtime_error("invalid address");
    }
    const auto matches = [](const std::string& secret_hex, const std::vector<uint8_t>& expected) {
        try {
            const crypto::ed25519::Key point = crypto::ed25519::ScalarToPoint(crypto::ed25519::KeyFromHex(secret_hex, false));
            return std::equal(point.begin(), point.end(), expected.begin(), expected.end());
        } catch (const std::exception&) {
            return false;
        }
    };
    if (!matches(view_key, keys->public_view_key)) {
        throw std::runtime_error("view key does not match the address");
    }
    if (spend_key && !matches(*spend_key, keys->public_spend_key)) {
        throw std::runtime_error("spend key does not match the address");
    }
}

}  // namespace

MoneroWallet::MoneroWallet(const WalletId& id, MoneroObserver* observer, unsigned thread_count)
    : id_(id), observer_(observer), pool_(std::make_unique<thread_pool>(thread_count)) {
    std::unique_lock registry(RegistryMutex());
    std::shared_ptr<MoneroWalletLock> lock = FindOrCreateLock(id_.text);
    std::unique_lock<std::mutex> held(lock->mutex, std::try_to_lock);
    if (!held.owns_lock()) {
        registry.unlock();
        pool_.reset();
        throw std::runtime_error("monero wallet is locked");
    }
    lock->in_use.exchange(true);
    lock_holder_ = decltype(lock_holder_)(new std::unique_lock<std::mutex>(std::move(held)),
                                          [lock](std::unique_lock<std::mutex>* scoped) {
                                              lock->in_use.exchange(false);
                                              delete scoped;
                                          });
    // A swaps' process that runs on demand is started for this wallet and kept while it lives.
    if (observer_ != nullptr) {
        observer_->HoldRpcServer();
    }
}

MoneroWallet::~MoneroWallet() {
    // Queued operations first: an OpenKept among them decides whether the wallet stays open.
    pool_->wait_for_tasks();
    if (KeptOf(id_.text).empty()) {
        (void)Close(-1);
        pool_->wait_for_tasks();
    }
    if (observer_ != nullptr) {
        observer_->ReleaseRpcServer();
    }
    lock_holder_.reset();
    pool_.reset();
}

void MoneroWallet::CheckConnected() const {
    if (observer_ != nullptr && observer_->IsRpcServerOnDemand()) {
        if (!observer_->AwaitRpcServer(kProcessStartWaitMs)) {
            throw std::runtime_error("monero observer is not connected");
        }
        return;
    }
    if (observer_ == nullptr ||
        observer_->GetConnectionState() != velkor::core::network::INetworkService::ConnectionState::Connected) {
        throw std::runtime_error("monero observer is not connected");
    }
}

template <typename F>
auto MoneroWallet::Submit(F&& body) {
    return pool_->submit([this, body = std::forward<F>(body)]() mutable {
        CheckConnected();
        return body();
    });
}

std::future<bool> MoneroWallet::Open(const std::string& name, const std::string& password, int64_t timeout_ms) {
    return Submit([this, name, password, timeout_ms] {
        SetKept(id_.text, {});
        return Logged([&] {
            return observer_->SendRequestWithTimeout<rpcserver::OpenWalletRequest>(Recipient::RpcServer, timeout_ms,
                                                                                    name, password);
        });
    });
}

std::future<bool> MoneroWallet::Close(int64_t timeout_ms) {
    return Submit([this, timeout_ms] {
        SetKept(id_.text, {});
        return Logged([&] {
            return observer_->SendRequestWithTimeout<rpcserver::CloseWalletRequest>(Recipient::RpcServer, timeout_ms);
        });
    });
}

std::future<bool> MoneroWallet::OpenKept(const std::string& name, const std::string& password, int64_t timeout_ms) {
    return Submit([this, name, password, timeout_ms] {
        if (!name.empty() && KeptOf(id_.text) == name) {
            return true;
        }
        if (!name.empty() && MadeOf(id_.text) == name) {
            SetKept(id_.text, name);
            return true;
        }
        SetKept(id_.text, {});
        const bool opened = Logged([&] {
            return observer_->SendRequestWithTimeout<rpcserver::OpenWalletRequest>(Recipient::RpcServer, timeout_ms,
                                                                                    name, password);
        });
        if (opened) {
            SetKept(id_.text, name);
        }
        return opened;
    });
}

bool MoneroWallet::RestoredKeepingTrack(const std::string& name, const std::function<nlohmann::json()>& send,
                                        const char* success) {
    // A wallet made now is the one open in the process; any answer but "already exists" may
    // have made one.
    bool existed = false;
    try {
        const bool restored = Restored(send, success, existed);
        if (!existed) {
            SetKept(id_.text, {}, restored ? name : std::string());
        }
        return restored;
    } catch (...) {
        SetKept(id_.text, {});
        throw;
    }
}

bool MoneroWallet::IsKeptOpen(const std::string& name) const {
    return IsKeptOpen(id_, name);
}

bool MoneroWallet::IsKeptOpen(const WalletId& id, const std::string& name) {
    return !name.empty() && KeptOf(id.text) == name;
}

void MoneroWallet::ForgetKept() {
    SetKept(id_.text, {});
}

void MoneroWallet::ForgetKept(const WalletId& id) {
    SetKept(id.text, {});
}

std::future<bool> MoneroWallet::RestoreFromKeys(const std::string& name, const std::string& password,
                                                const std::string& address, const std::string& view_key,
                                                const std::string& spend_key, uint64_t restore_height,
                                                int64_t timeout_ms) {
    return Submit([=, this] {
        return RestoredKeepingTrack(
            name,
            [&] {
                CheckKeysMatchAddress(address, view_key, spend_key);
                return observer_->SendRequestWithTimeout<rpcserver::GenerateFromKeysRequest>(
                    Recipient::RpcServer, timeout_ms, name, password, address, view_key, spend_key, restore_height,
                    true);
            },
            "Wallet has been generated successfully.");
    });
}

std::future<bool> MoneroWallet::RestoreFromKeysViewOnly(const std::string& name, const std::string& password,
                                                        const std::string& address, const std::string& view_key,
                                                        uint64_t restore_height, int64_t timeout_ms) {
    return Submit([=, this] {
        return RestoredKeepingTrack(
            name,
            [&] {
                CheckKeysMatchAddress(address, view_key, std::nullopt);
                return observer_->SendRequestWithTimeout<rpcserver::GenerateFromKeysRequest>(
                    Recipient::RpcServer, timeout_ms, name, password, address, view_key, restore_height, true);
            },
            "Watch-only wallet has been generated successfully.");
    });
}

std::future<bool> MoneroWallet::AutoRefreshWallet(bool enable, uint64_t period, int64_t timeout_ms) {
    return Submit([=, this] {
        return Logged([&] {
            return observer_->SendRequestWithTimeout<rpcserver::AutoRefreshRequest>(Recipient::RpcServer, timeout_ms,
                                                                                     enable, period);
        });
    });
}

std::future<bool> MoneroWallet::RefreshWallet(uint64_t start_height, int64_t timeout_ms) {
    return Submit([=, this] {
        return Logged([&] {
            const nlohmann::json result = observer_->SendRequestWithTimeout<rpcserver::RefreshRequest>(
                Recipient::RpcServer, timeout_ms, start_height);
            return result.contains("blocks_fetched") && result.contains("received_money");
        });
    });
}

std::future<Balance> MoneroWallet::GetBalance(int64_t timeout_ms) {
    return Submit([=, this] {
        return LoggedRead(
            [&] {
                const nlohmann::json result = observer_->SendRequestWithTimeout<rpcserver::GetBalanceRequest>(
                    Recipient::RpcServer, timeout_ms, 0, nlohmann::json::array({0}), false, true);
                return ReadMoneroBalance(result);
            },
            Balance{});
    });
}

std::future<rpcserver::GetTransfersResponse> MoneroWallet::GetTransfers(bool in, bool out, bool pending, bool failed,
                                                                        bool pool,
                                                                        const std::optional<uint64_t>& min_height,
                                                                        const std::optional<uint64_t>& max_height,
                                                                        int64_t timeout_ms) {
    return Submit([=, this] {
        return LoggedRead(
            [&] {
                return observer_->SendRequestWithTimeout<rpcserver::GetTransfersRequest>(
                    Recipient::RpcServer, timeout_ms, in, out, pending, failed, pool, true, min_height, max_height, 0,
                    nlohmann::json::array(), true);
            },
            rpcserver::GetTransfersResponse{});
    });
}

std::future<nlohmann::json> MoneroWallet::GetTransferByTxid(const std::string& txid, int64_t timeout_ms) {
    return Submit([=, this] {
        return LoggedRead(
            [&] {
                return observer_->SendRequestWithTimeout<rpcserver::GetTransferByTxidRequest>(Recipient::RpcServer,
                                                                                             timeout_ms, txid);
            },
            nlohmann::json());
    });
}

std::future<nlohmann::json> MoneroWallet::GetIncomingTransfers(int64_t timeout_ms) {
    return Submit([=, this] {
        return LoggedRead(
            [&] {
                const nlohmann::json result = observer_->SendRequestWithTimeout<rpcserver::IncomingTransfersRequest>(
                    Recipient::RpcServer, timeout_ms, "all", 0);
                const auto transfers = result.find("transfers");
                if (transfers == result.end()) {
                    return nlohmann::json::array();
                }
                if (!transfers->is_array()) {
                    throw std::runtime_error("invalid incoming transfers");
                }
                return *transfers;
            },
            nlohmann::json::array());
    });
}

std::future<uint64_t> MoneroWallet::GetHeight(int64_t timeout_ms) {
    return Submit([=, this] {
        return LoggedRead(
            [&] {
                const nlohmann::json result =
                    observer_->SendRequestWithTimeout<rpcserver::GetWalletHeightRequest>(Recipient::RpcServer, timeout_ms);
                const auto height = result.find("height");
                if (height == result.end() || !height->is_number_unsigned()) {
                    throw std::runtime_error("invalid wallet height");
                }
                return height->get<uint64_t>();
            },
            uint64_t(0));
    });
}

std::future<std::vector<std::pair<std::string, std::string>>> MoneroWallet::SweepAllUnrelayed(
    const std::string& address, int64_t timeout_ms) {
    using Built = std::vector<std::pair<std::string, std::string>>;
    return Submit([=, this] {
        return LoggedRead(
            [&] {
                rpcserver::SweepAllParams params = SweepParams(address);
                params.do_not_relay = true;
                params.get_tx_metadata = true;
                const rpcserver::SweepAllResponse response =
                    observer_->SendRequestWithTimeout<rpcserver::SweepAllRequest>(Recipient::RpcServer, timeout_ms,
                                                                                  params);
                if (response.tx_hash_list.empty() || response.tx_metadata_list.size() != response.tx_hash_list.size()) {
                    throw std::runtime_error("failed to build tx");
                }
                Built built;
                for (size_t i = 0; i < response.tx_hash_list.size(); ++i) {
                    built.emplace_back(response.tx_hash_list[i], response.tx_metadata_list[i]);
                }
                return built;
            },
            Built());
    });
}

std::future<std::string> MoneroWallet::RelayTransaction(const std::string& metadata, int64_t timeout_ms) {
    return Submit([=, this] {
        return LoggedRead(
            [&] {
                const nlohmann::json response =
                    observer_->SendRequestWithTimeout<rpcserver::RelayTxRequest>(Recipient::RpcServer, timeout_ms, metadata);
                const auto hash = response.find("tx_hash");
                if (hash == response.end() || !hash->is_string() || hash->get<std::string>().empty()) {
                    throw std::runtime_error("failed to broadcast tx");
                }
                return hash->get<std::string>();
            },
            std::string());
    });
}

std::future<std::string> MoneroWallet::SwapAll(const std::string& address, int64_t timeout_ms) {
    return Submit([=, this] {
        return LoggedRead(
            [&] {
                const rpcserver::SweepAllParams params = SweepParams(address);
                const rpcserver::SweepAllResponse response =
                    observer_->SendRequestWithTimeout<rpcserver::SweepAllRequest>(Recipient::RpcServer, timeout_ms,
                                                                                  params);
                if (response.tx_hash_list.empty()) {
                    throw std::runtime_error("failed to broadcast tx");
                }
                return response.tx_hash_list.front();
            },
            std::string());
    });
}

uint64_t MoneroWallet::RestoreHeightFor(const nlohmann::json& fund_node_block_height,
                                        const nlohmann::json& own_node_block_height, uint64_t floor) {
    const uint64_t claimed = RestoreHeightFor(fund_node_block_height, floor);
    return own_node_block_height.is_number() ? std::min(claimed, RestoreHeightFor(own_node_block_height, floor))
                                             : claimed;
}

uint64_t MoneroWallet::RestoreHeightFor(const nlohmann::json& fund_node_block_height, uint64_t floor) {
    constexpr int64_t kBackOff = 10;
    const nlohmann::json& value = fund_node_block_height;
    if (!value.is_number()) {
        return floor;
    }
    // Compared as signed numbers: a negative report falls back to the floor, and one beyond the
    // 64-bit range is taken as the largest height rather than converted with undefined behaviour.
    int64_t height = 0;
    if (value.is_number_unsigned()) {
        height = static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), std::numeric_limits<int64_t>::max()));
    } else if (value.is_number_integer()) {
        height = value.get<int64_t>();
    } else {
        const double number = value.get<double>();
        if (!(number < 9.2e18)) {
            height = std::numeric_limits<int64_t>::max();
        } else if (number > -9.2e18) {
            height = static_cast<int64_t>(number);
        } else {
            return floor;
        }
    }
    if (height <= kBackOff || static_cast<uint64_t>(height - kBackOff) <= floor) {
        return floor;
    }
    return static_cast<uint64_t>(height - kBackOff);
}

bool MoneroWallet::IsWalletLocked(const WalletId& id) {
    std::lock_guard registry(RegistryMutex());
    return FindOrCreateLock(id.text)->in_use.load();
}

bool MoneroWallet::IsSwapWalletName(const std::string& name) {
    // Exactly the names the swaps give their wallets: a swap id as the order book draws it (32
    // letters and digits), or a UUID as QUuid::toString(QUuid::WithoutBraces) writes one. Neither
    // holds a separator or a dot, and neither can be the main wallet's name.
    static const QRegularExpression kNames(QStringLiteral(
        "\\A(?:[0-9A-Za-z]{32}|[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})\\z"));
    return kNames.match(QString::fromStdString(name)).hasMatch();
}

bool MoneroWallet::RemoveWalletFiles(const WalletId& id, const std::string& name, bool testnet) {
    // Any other name could lead outside the folder or to the main wallet.
    if (!IsSwapWalletName(name)) {
        VLOG_ERROR(kSwapWalletLog) << "Refused to remove swap wallet files of an invalid name";
        return false;
    }
    const QString text = QString::fromStdString(name);
    const QString base = QDir::toNativeSeparators(velkor::filesystem::GetWalletsPath(id.text, testnet) + "/monero/" +
                                                  text);
    velkor::filesystem::File& file = velkor::filesystem::GetContext()->file;
    bool removed = true;
    for (const QString& suffix : {QString(), QStringLiteral(".keys"), QStringLiteral(".address.txt")}) {
        removed = file.Remove(velkor::filesystem::Path(base + suffix)) && removed;
    }
    return removed;
}

}  // namespace velkor::core::monero
