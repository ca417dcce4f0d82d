#include "core/monero/MoneroSwapSteps.h"

#include "app/utils/TextUtils.h"
#include "core/Error.h"
#include "core/monero/Address.h"
#include "core/monero/MoneroWallet.h"
#include "core/private/crypto/ec/Ed25519.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <future>
#include <stdexcept>
#include <utility>

namespace velkor::core::monero {

namespace {

namespace ed25519 = velkor::core::crypto::ed25519;

// 64 hex digits: a transaction id or a 32-byte key.
bool IsTxid(const std::string& text) {
    if (text.size() != 64) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

// The answer of one swap wallet request; its request error comes out as std::runtime_error
// with the error's text, and a false answer as `failure`.
template <typename T>
T Answer(std::future<T> future) {
    try {
        return future.get();
    } catch (const Error& error) {
        throw std::runtime_error(error.message);
    }
}

void Require(std::future<bool> future, const char* failure) {
    if (!Answer(std::move(future))) {
        throw std::runtime_error(failure);
    }
}

// Runs `body`; when it fails, the wallet is no longer left open, so that the next check starts
// from a freshly opened one.
template <typename F>
auto ClosingOnFailure(MoneroWallet& wallet, F&& body) {
    try {
        return body();
    } catch (...) {
        wallet.ForgetKept();
        throw;
    }
}

// Makes (or finds) the full shared wallet, refusing a spend key that is not the address's: a
// wallet made from it could hold nothing of the swap.
void OpenFull(MoneroWallet& wallet, const MoneroSwapSteps::SharedWallet& shared, const std::string& spend_key) {
    if (!MoneroSwapSteps::SpendKeyMatchesAddress(shared.address, spend_key)) {
        throw std::runtime_error("spend key does not match the shared address");
    }
    Require(wallet.RestoreFromKeys(shared.name, shared.password, shared.address, shared.view_key, spend_key,
                                   shared.restore_height, shared.timeout_ms),
            "cannot make the shared wallet");
    MoneroSwapSteps::OpenShared(wallet, shared);
}

// Whether the full shared wallet knows `txid` as a spend of its own, in the pool or mined.
bool SentByTheWallet(MoneroWallet& wallet, const MoneroSwapSteps::SharedWallet& shared, const std::string& txid) {
    try {
        const nlohmann::json answer = wallet.GetTransferByTxid(txid, shared.timeout_ms).get();
        const auto transfer = answer.is_object() ? answer.find("transfer") : answer.end();
        if (transfer == answer.end() || !transfer->is_object()) {
            return false;
        }
        const std::string type = transfer->value("type", std::string());
        return type == "out" || type == "pending";
    } catch (const Error&) {
        return false;
    }
}

uint64_t Unsigned(const nlohmann::json& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_number_unsigned() ? found->get<uint64_t>() : 0;
}

}  // namespace

bool MoneroSwapSteps::SpendKeyMatchesAddress(const std::string& address, const std::string& spend_key) {
    const auto keys = PublicKeysFromAddress(address);
    if (!keys || keys->public_spend_key.size() != 32 || !IsTxid(spend_key)) {
        return false;
    }
    try {
        const ed25519::Key point = ed25519::ScalarToPoint(ed25519::KeyFromHex(spend_key, false));
        return !ed25519::KeysDiffer(point, ed25519::KeyFromBytes(keys->public_spend_key, false));
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::string MoneroSwapSteps::SharedAddress(const std::string& public_spend_key, const std::string& public_view_key,
                                           bool testnet) {
    if (!IsTxid(public_spend_key) || !IsTxid(public_view_key)) {
        return {};
    }
    const ed25519::Key spend = ed25519::KeyFromHex(public_spend_key, false);
    const ed25519::Key view = ed25519::KeyFromHex(public_view_key, false);
    return PublicAddressFromKeys(testnet ? 1 : 0, false, {spend.begin(), spend.end()}, {view.begin(), view.end()});
}

namespace {

// What `txid` paid to the shared address, read from the open view-only wallet.
MoneroSwapSteps::LockStatus ReadLock(MoneroWallet& wallet, const MoneroSwapSteps::SharedWallet& shared,
                                     const std::string& txid, const uint256_t& amount, uint64_t min_confirmations) {
    using LockCheck = MoneroSwapSteps::LockCheck;
    MoneroSwapSteps::LockStatus status;
    nlohmann::json answer;
    try {
        answer = wallet.GetTransferByTxid(txid, shared.timeout_ms).get();
    } catch (const Error& error) {
        // The wallet-rpc's own refusal (a negative code) is its answer for a transaction that
        // paid this wallet nothing; a lost or late answer is a failure of the check.
        if (error.code < 0) {
            return status;
        }
        throw std::runtime_error(error.message);
    }
    // One entry per receiving subaddress of the wallet; only what reached the shared address
    // itself counts, and a payment that also went to a subaddress is judged by that part alone.
    nlohmann::json entries = nlohmann::json::array();
    if (answer.is_object() && answer.contains("transfers") && answer["transfers"].is_array()) {
        entries = answer["transfers"];
    } else if (answer.is_object() && answer.contains("transfer") && answer["transfer"].is_object()) {
        entries.push_back(answer["transfer"]);
    }
    bool found = false;
    bool timeLocked = false;
    uint64_t confirmations = 0;
    for (const auto& entry : entries) {
        if (!entry.is_object() || entry.value("address", std::string()) != shared.address) {
            continue;
        }
        const std::string type = entry.value("type", std::string());
        if (type != "in" && type != "pool") {
            continue;
        }
        if (entry.value("double_spend_seen", false)) {
            continue;
        }
        found = true;
        status.amount += Unsigned(entry, "amount");
        confirmations = type == "pool" ? 0 : Unsigned(entry, "confirmations");
        timeLocked = timeLocked || Unsigned(entry, "unlock_time") != 0;
    }
    if (!found) {
        return status;
    }
    status.confirmations = confirmations;
    if (status.amount != amount) {
        status.check = LockCheck::WrongAmount;
    } else if (timeLocked) {
        status.check = LockCheck::TimeLocked;
    } else {
        status.check = confirmations >= min_confirmations ? LockCheck::Confirmed : LockCheck::Unconfirmed;
    }
    return status;
}

}  // namespace

void MoneroSwapSteps::OpenShared(MoneroWallet& wallet, const SharedWallet& shared) {
    if (wallet.IsKeptOpen(shared.name)) {
        try {
            if (Answer(wallet.RefreshWallet(shared.restore_height, shared.timeout_ms))) {
                return;
            }
        } catch (const std::exception&) {
            // A wallet-rpc that restarted, or whose wallet someone closed, has none open and
            // refuses the refresh: open it again.
        }
        wallet.ForgetKept();
    }
    ClosingOnFailure(wallet, [&] {
        Require(wallet.OpenKept(shared.name, shared.password, shared.timeout_ms), "cannot open the shared wallet");
        Require(wallet.RefreshWallet(shared.restore_height, shared.timeout_ms), "cannot refresh the shared wallet");
    });
}

MoneroSwapSteps::LockStatus MoneroSwapSteps::CheckLock(MoneroWallet& wallet, const SharedWallet& shared,
                                                       const std::string& txid, const uint256_t& amount,
                                                       uint64_t min_confirmations) {
    if (!IsTxid(txid)) {
        return {};
    }
    return ClosingOnFailure(wallet, [&] {
        Require(wallet.RestoreFromKeysViewOnly(shared.name, shared.password, shared.address, shared.view_key,
                                               shared.restore_height, shared.timeout_ms),
                "cannot make the view-only shared wallet");
        OpenShared(wallet, shared);
        const LockStatus status = ReadLock(wallet, shared, txid, amount, min_confirmations);
        // Only a lock not there yet, or not deep enough, is looked at again.
        if (status.check != LockCheck::NotFound && status.check != LockCheck::Unconfirmed) {
            wallet.ForgetKept();
        }
        return status;
    });
}

namespace {

// One output the full shared wallet received, as "incoming_transfers" lists it.
struct SharedCoin {
    std::string txid;
    uint64_t height = 0;
    bool spent = false;
    bool unlocked = false;
};

// Every output the open full wallet received, spent or not. An entry that cannot be read is a
// failure: a coin overlooked could be one the sweep has to wait for.
std::vector<SharedCoin> ReadCoins(MoneroWallet& wallet, const MoneroSwapSteps::SharedWallet& shared) {
    std::vector<SharedCoin> coins;
    for (const nlohmann::json& entry : Answer(wallet.GetIncomingTransfers(shared.timeout_ms))) {
        const auto text = entry.is_object() ? entry.find("tx_hash") : entry.end();
        const auto height = entry.is_object() ? entry.find("block_height") : entry.end();
        const auto spent = entry.is_object() ? entry.find("spent") : entry.end();
        const auto unlocked = entry.is_object() ? entry.find("unlocked") : entry.end();
        if (text == entry.end() || !text->is_string() || height == entry.end() || !height->is_number_unsigned() ||
            spent == entry.end() || !spent->is_boolean() || unlocked == entry.end() || !unlocked->is_boolean()) {
            throw std::runtime_error("invalid incoming transfers");
        }
        coins.push_back({velkor::utils::ToLower(text->get<std::string>()), height->get<uint64_t>(), spent->get<bool>(),
                         unlocked->get<bool>()});
    }
    return coins;
}

// The sweep of every coin the open full wallet can spend now, built and not published.
std::vector<MoneroSwapSteps::PreparedSweep> BuildSweep(MoneroWallet& wallet, const MoneroSwapSteps::SharedWallet& shared,
                                                       const std::string& destination) {
    std::vector<MoneroSwapSteps::PreparedSweep> sweep;
    for (auto& [txid, metadata] : Answer(wallet.SweepAllUnrelayed(destination, shared.timeout_ms))) {
        if (!IsTxid(txid) || metadata.empty()) {
            throw std::runtime_error("the shared wallet swept nothing");
        }
        sweep.push_back({std::move(txid), std::move(metadata)});
    }
    if (sweep.empty()) {
        throw std::runtime_error("the shared wallet swept nothing");
    }
    return sweep;
}

}  // namespace

std::vector<MoneroSwapSteps::PreparedSweep> MoneroSwapSteps::PrepareSweep(MoneroWallet& wallet,
                                                                         const SharedWallet& shared,
                                                                         const std::string& spend_key,
                                                                         const std::string& destination,
                                                                         const std::string& lock_txid) {
    if (!IsTxid(lock_txid)) {
        throw std::runtime_error("no lock to sweep");
    }
    OpenFull(wallet, shared, spend_key);
    // A sweep takes only the coins spendable now. Were it made before the lock's coins are, a
    // payment at the shared address that unlocked earlier (a third party's, or one the other side
    // sent early) would be swept alone, the swap would end, and the lock would stay behind. So it
    // waits for the lock, and for nothing else: coins still locked then, which anyone can keep
    // paying, are left to a later pass.
    const std::string lock = velkor::utils::ToLower(lock_txid);
    bool seen = false;
    for (const SharedCoin& coin : ReadCoins(wallet, shared)) {
        if (coin.txid != lock) {
            continue;
        }
        seen = true;
        if (!coin.spent && !coin.unlocked) {
            throw std::runtime_error("the swap's lock is not spendable yet");
        }
    }
    if (!seen) {
        throw std::runtime_error("the shared wallet does not see the swap's lock yet");
    }
    return BuildSweep(wallet, shared, destination);
}

std::vector<MoneroSwapSteps::PreparedSweep> MoneroSwapSteps::PrepareLaterSweep(MoneroWallet& wallet,
                                                                              const SharedWallet& shared,
                                                                              const std::string& spend_key,
                                                                              const std::string& destination) {
    OpenFull(wallet, shared, spend_key);
    return BuildSweep(wallet, shared, destination);
}

MoneroSwapSteps::Leftover MoneroSwapSteps::FindLeftover(MoneroWallet& wallet, const SharedWallet& shared,
                                                       const std::string& spend_key,
                                                       std::optional<uint64_t>& up_to_height) {
    OpenFull(wallet, shared, spend_key);
    const uint64_t height = Answer(wallet.GetHeight(shared.timeout_ms));
    if (height == 0) {
        throw std::runtime_error("invalid wallet height");
    }
    if (!up_to_height) {
        up_to_height = height;
    }
    bool locked = false;
    bool spendable = false;
    for (const SharedCoin& coin : ReadCoins(wallet, shared)) {
        // Past its wait a coin is not looked at any more: one still locked is time-locked by its
        // payer, one spendable but never swept could not pay its own sweep.
        if (coin.spent || coin.height >= *up_to_height || height >= coin.height + kLeftoverWaitBlocks) {
            continue;
        }
        spendable = spendable || coin.unlocked;
        locked = locked || !coin.unlocked;
    }
    if (spendable) {
        return Leftover::Spendable;
    }
    return locked ? Leftover::Locked : Leftover::None;
}

std::vector<std::string> MoneroSwapSteps::RelaySweep(MoneroWallet& wallet, const SharedWallet& shared,
                                                     const std::string& spend_key,
                                                     const std::vector<PreparedSweep>& sweep) {
    if (sweep.empty()) {
        throw std::runtime_error("the shared wallet swept nothing");
    }
    // Published or not, the step is done with the wallet until its next try.
    std::vector<std::string> published = ClosingOnFailure(wallet, [&] {
        OpenFull(wallet, shared, spend_key);
        std::vector<std::string> txids;
        for (const PreparedSweep& transaction : sweep) {
            std::string txid;
            try {
                txid = Answer(wallet.RelayTransaction(transaction.metadata, shared.timeout_ms));
            } catch (const std::runtime_error&) {
                // A node may refuse a transaction it has mined already; the full wallet then knows
                // it as its own spend. Anything else is a refusal, and the rest waits for the next
                // try.
                if (!SentByTheWallet(wallet, shared, transaction.txid)) {
                    throw;
                }
                txid = transaction.txid;
            }
            if (!IsTxid(txid)) {
                throw std::runtime_error("the shared wallet swept nothing");
            }
            txids.push_back(txid);
        }
        return txids;
    });
    wallet.ForgetKept();
    return published;
}

bool MoneroSwapSteps::CloseKept(const WalletId& id, MoneroObserver* observer, const std::string& name) {
    if (!MoneroWallet::IsKeptOpen(id, name)) {
        return true;
    }
    try {
        // Closed by the destructor once forgotten.
        MoneroWallet wallet(id, observer, 1);
        wallet.ForgetKept();
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}

std::vector<std::string> MoneroSwapSteps::Sweep(MoneroWallet& wallet, const SharedWallet& shared,
                                                const std::string& spend_key, const std::string& destination,
                                                const std::string& lock_txid) {
    return RelaySweep(wallet, shared, spend_key, PrepareSweep(wallet, shared, spend_key, destination, lock_txid));
}

nlohmann::json MoneroSwapSteps::SweepToJson(const std::vector<PreparedSweep>& sweep) {
    nlohmann::json kept = nlohmann::json::array();
    for (const PreparedSweep& transaction : sweep) {
        kept.push_back({{"txid", transaction.txid}, {"metadata", transaction.metadata}});
    }
    return kept;
}

std::vector<MoneroSwapSteps::PreparedSweep> MoneroSwapSteps::SweepFromJson(const nlohmann::json& kept,
                                                                          const std::string& first_txid) {
    std::vector<PreparedSweep> sweep;
    if (kept.is_string()) {
        sweep.push_back({first_txid, kept.get<std::string>()});
    } else if (kept.is_array()) {
        for (const nlohmann::json& entry : kept) {
            const auto text = [&entry](const char* key) {
                const auto found = entry.is_object() ? entry.find(key) : entry.end();
                return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
            };
            sweep.push_back({text("txid"), text("metadata")});
        }
    }
    if (sweep.empty() || std::any_of(sweep.begin(), sweep.end(), [](const PreparedSweep& transaction) {
            return !IsTxid(transaction.txid) || transaction.metadata.empty();
        })) {
        throw std::runtime_error("no whole sweep is kept");
    }
    return sweep;
}

}  // namespace velkor::core::monero
