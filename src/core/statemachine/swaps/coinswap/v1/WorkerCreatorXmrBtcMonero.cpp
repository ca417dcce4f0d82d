#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "app/utils/WalletRunState.h"
#include "core/IWalletContext.h"
#include "core/accounts/MoneroAccount.h"
#include "core/coins/Coin.h"
#include "core/monero/MoneroSwapSteps.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWallet.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/MoneroLockClaim.h"
#include "core/statemachine/swaps/coinswap/v1/MoneroLockSeen.h"
#include "core/statemachine/swaps/coinswap/v1/MoneroSwapWalletFiles.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/XmrBuildParams.h"
#include "core/transaction/XmrBuildResult.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The Monero side of the swap: Bob's lock of his Monero at the shared address, kept in the record
// before it is published and published again from that record, never built a second time; Alice's
// check of that lock through a view-only wallet of the address she forms herself; and the sweeps
// of the shared wallet, made only with a spend key whose public form is the address's.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::accounts::MoneroAccount;
using velkor::core::monero::MoneroSwapSteps;
using velkor::core::monero::MoneroWallet;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

namespace xmrbtcmonero {
namespace {

constexpr int64_t kFundSendPaceMs = 10'000;
constexpr int64_t kFundWaitConfirmPaceMs = 30'000;
// Alice's look at Bob's lock, through the view-only wallet the looks keep open: as often as a
// confirmation is looked at elsewhere, so that a lock deep enough is seen within a block.
constexpr int64_t kFundVerifyPaceMs = 30'000;
constexpr int64_t kSweepPaceMs = 10'000;
constexpr int64_t kSweepWaitConfirmPaceMs = 30'000;
// The node's answer about its pool; the shared wallet's calls to the swaps' wallet-rpc wait
// MoneroWalletRpcServer::kCallWaitMs (SharedWallet's default).
constexpr int64_t kNodeTimeoutMs = 60'000;
constexpr unsigned kWalletThreads = 2;
constexpr char kLockMetadata[] = "xmr-fund-tx-metadata";
// Looks at Bob's recorded lock, one a fund-wait-confirm pace apart (five minutes at the full
// pace), that must all find it neither in his wallet, synced to the node's tip, nor in the node's
// pool before it counts as never sent: one look may fall between its leaving the pool for a block
// and the wallet's reading that block.
constexpr int64_t kUnsentLockLooks = 10;

std::string Text(const nlohmann::json& data, const std::string& section, const char* key) {
    const nlohmann::json value = GetJsonValue(data, section, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::string OwnSection(IState& state) {
    return SwapOf(state).GetRole() == velkor::core::swaps::coinswap::Role::Alice ? "alice" : "bob";
}

// The shared wallet of the swap under `name`, at the address this side forms from the agreed keys,
// restored from shortly before Bob's lock (never above this side's own reading from before it).
MoneroSwapSteps::SharedWallet SharedWalletOf(IState& state, MoneroAccount& account, const std::string& name) {
    const CoinSwap& swap = SwapOf(state);
    MoneroSwapSteps::SharedWallet shared;
    shared.name = name;
    shared.password = account.GetSwapWalletPassword(name);
    shared.address = xmrbtc::SharedMoneroAddress(state);
    shared.view_key = Text(swap.GetCommunication().data, OwnSection(state), "comm-xmr-prv-view-key");
    shared.restore_height = xmrbtc::SharedRestoreHeight(state, account, MoneroLockValue(swap, "fund-node-block-height"));
    if (shared.view_key.empty()) {
        throw std::runtime_error("invalid shared view key");
    }
    return shared;
}

velkor::core::monero::MoneroObserver* SwapsObserver(IState& state) {
    const auto* wallet = ContextOf(state).WalletContext();
    return wallet != nullptr ? wallet->GetMoneroSwapsObserver() : nullptr;
}

// Lets the view-only wallet of Alice's lock check go once she stops checking: it was left open
// for the next check. Best effort; a wallet another swap keeps from being closed now stays.
void DropLockCheckWallet(IState& state) {
    try {
        MoneroAccount* account = xmrbtc::XmrAccount(state);
        const auto* wallet = ContextOf(state).WalletContext();
        const std::string name = MoneroSwapWalletFiles::XmrBtcLockCheckName(SwapOf(state));
        if (account != nullptr && wallet != nullptr &&
            MoneroSwapSteps::CloseKept(wallet->GetWalletId(), SwapsObserver(state), name)) {
            MoneroWallet::RemoveWalletFiles(wallet->GetWalletId(), name, account->IsTestnet());
        }
    } catch (const std::exception& error) {
        VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like lock check wallet: " << error.what();
    }
}

// Forgets Bob's recorded lock, which his wallet does not know as sent, so that nothing can publish
// it any more; its id stays on the record for the user.
void DropUnsentLock(CoinSwap& swap, const std::string& txid) {
    nlohmann::json& chain = swap.GetBlockchainState().data;
    SetJsonString(chain, "bob", "fund-unsent-txid", txid);
    chain["bob"].erase("fund-txid");
    chain["bob"].erase("fund-unknown-looks");
    swap.SetTransactionData(kLockMetadata, nlohmann::json());
}

// Bob's lock had no answer from the main wallet yet, or it is refused: once the funding window
// closed while nothing of it is published, the swap ends with nothing locked.
bool GiveUpFunding(IState& state) {
    return xmrbtc::EndWithNothingLocked(state, states::xmrbtc::kXmrEnd, "Funds blocking time has expired");
}

// Whether Alice's lock output is spent, asked right before Bob's lock would go out: a stop between
// his check of her lock and his own lock can be long. False for a record that names no lock of
// hers, as nothing of it can be spent; nothing when it cannot be told now.
std::optional<bool> PeerLockSpent(IState& state) {
    if (Text(SwapOf(state).GetBlockchainState().data, "alice", "fund-txid").empty()) {
        return false;
    }
    auto* account = xmrbtc::BtcAccount(state);
    return account != nullptr ? xmrbtc::LockOutputSpent(state, *account) : std::nullopt;
}

// Builds Bob's lock without publishing it and keeps its id, the shared address, the chain height
// and the transaction's metadata in the record. False (logged) when the wallet cannot build it now.
bool PrepareLock(IState& state, MoneroAccount& account) {
    CoinSwap& swap = SwapOf(state);
    const uint64_t amount = xmrbtc::XmrAmount(state);
    auto params = std::make_shared<velkor::core::transaction::XmrBuildParams>("fund-tx");
    params->amount = amount;
    params->address = xmrbtc::SharedMoneroAddress(state);
    uint64_t height = 0;
    std::shared_ptr<velkor::core::transaction::IBuildResult> built;
    try {
        height = account.GetNodeBlockHeight().get();
        built = account.BuildTransaction(params).get();
    } catch (const std::exception& error) {
        VLOG_ERROR(velkor::log::Main) << "monero/btc-like xmr fund-tx: " << error.what();
        return false;
    }
    const auto* xmr = dynamic_cast<const velkor::core::transaction::XmrBuildResult*>(built.get());
    if (xmr == nullptr || xmr->HasError()) {
        VLOG_ERROR(velkor::log::Main) << "monero/btc-like xmr fund-tx: " << (xmr != nullptr ? xmr->GetError() : "no result");
        return false;
    }
    const auto& response = xmr->GetTransferResponse();
    // The transfer must be the agreed amount to the shared address, and one the wallet can
    // publish later as it is.
    if (!response || response->tx_hash.empty() || response->tx_metadata.empty() || response->amount != amount) {
        VLOG_ERROR(velkor::log::Main) << "monero/btc-like xmr fund-tx: the wallet built no usable transfer";
        return false;
    }
    nlohmann::json& chain = swap.GetBlockchainState().data;
    SetJsonString(chain, "bob", "fund-txid", response->tx_hash);
    SetJsonString(chain, "bob", "fund-address", *params->address);
    SetJsonValue(chain, "bob", "fund-node-block-height", height);
    swap.SetTransactionData(kLockMetadata, response->tx_metadata);
    HelperOf(state).UpdateDatabase(swap);
    return true;
}


// Every transaction of this side's sweep: "<kind>-txids", or the one "<kind>-txid" of a record
// written before sweeps of several transactions were kept.
std::vector<std::string> SweepTxids(const nlohmann::json& chain, const std::string& own, const std::string& kind) {
    std::vector<std::string> txids;
    const nlohmann::json all = GetJsonValue(chain, own, kind + "-txids");
    if (all.is_array()) {
        for (const nlohmann::json& txid : all) {
            if (txid.is_string()) {
                txids.push_back(txid.get<std::string>());
            }
        }
    }
    if (txids.empty()) {
        txids.push_back(Text(chain, own, (kind + "-txid").c_str()));
    }
    return txids;
}

// Where a side's record keeps its sweep of the shared wallet: "<kind>-txid" the first
// transaction, "<kind>-txids" every one (those of later passes after the first), and what they
// are published from under the transaction data "xmr-<kind>-sweep-metadata".
struct SweepKeys {
    explicit SweepKeys(const std::string& kind)
        : txid(kind + "-txid"), txids(kind + "-txids"), metadata("xmr-" + kind + "-sweep-metadata") {}
    std::string txid;
    std::string txids;
    std::string metadata;
};

// The transactions of the side's sweep that its record keeps, in the order they were made.
std::vector<MoneroSwapSteps::PreparedSweep> KeptSweep(CoinSwap& swap, const std::string& own, const SweepKeys& keys) {
    return MoneroSwapSteps::SweepFromJson(swap.GetTransactionData(keys.metadata).value_or(nlohmann::json()),
                                          Text(swap.GetBlockchainState().data, own, keys.txid.c_str()));
}

// Adds `made` to the side's kept sweep and stores the record, before any of it leaves, so that a
// restart publishes these transactions again instead of making others from coins they may
// already have spent. False, with the record as it was, when it could not be stored: none of
// them may go out then.
bool KeepSweep(IState& state, const std::string& own, const SweepKeys& keys,
               const std::vector<MoneroSwapSteps::PreparedSweep>& made) {
    CoinSwap& swap = SwapOf(state);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    const bool first = Text(chain, own, keys.txid.c_str()).empty();
    std::vector<MoneroSwapSteps::PreparedSweep> all = first ? std::vector<MoneroSwapSteps::PreparedSweep>{}
                                                            : KeptSweep(swap, own, keys);
    const nlohmann::json before = GetJsonValue(chain, own, keys.txids);
    const std::optional<nlohmann::json> keptBefore = swap.GetTransactionData(keys.metadata);
    all.insert(all.end(), made.begin(), made.end());
    nlohmann::json txids = nlohmann::json::array();
    for (const auto& transaction : all) {
        txids.push_back(transaction.txid);
    }
    if (first) {
        SetJsonString(chain, own, keys.txid, made.front().txid);
    }
    SetJsonValue(chain, own, keys.txids, txids);
    swap.SetTransactionData(keys.metadata, MoneroSwapSteps::SweepToJson(all));
    if (HelperOf(state).UpdateDatabase(swap)) {
        return true;
    }
    if (first) {
        chain[own].erase(keys.txid);
        chain[own].erase(keys.txids);
    } else {
        SetJsonValue(chain, own, keys.txids, before);
    }
    swap.SetTransactionData(keys.metadata, keptBefore.value_or(nlohmann::json()));
    return false;
}

// Publishes each transaction of `sweep` that this side's own wallet, which each of them pays,
// does not know yet; one published before goes out again as the same transaction or is found
// sent. Throws when the wallet cannot be asked or a transaction is refused.
void PublishUnknown(MoneroAccount& account, const velkor::core::WalletId& walletId,
                    velkor::core::monero::MoneroObserver* observer, const MoneroSwapSteps::SharedWallet& shared,
                    const std::string& spendKey, const std::vector<MoneroSwapSteps::PreparedSweep>& sweep) {
    std::vector<MoneroSwapSteps::PreparedSweep> unpublished;
    for (const auto& transaction : sweep) {
        if (account.FindTransfer(transaction.txid).get().is_null()) {
            unpublished.push_back(transaction);
        }
    }
    if (!unpublished.empty()) {
        MoneroWallet wallet(walletId, observer, kWalletThreads);
        (void)MoneroSwapSteps::RelaySweep(wallet, shared, spendKey, unpublished);
    }
}

void LogSwept(IState& state, const char* kind, const std::vector<MoneroSwapSteps::PreparedSweep>& sweep) {
    for (const auto& transaction : sweep) {
        xmrbtc::LogStepTxid(state, xmrbtc::SideCoin(state, false, true) + " " + kind + " transaction broadcast, txid: ",
                            transaction.txid);
    }
}

// What a sweep step of this side needs of the swap's wallets: the Monero account, the swaps'
// wallet service and the shared wallet with the whole spend key and the side's own address.
struct SweepParts {
    MoneroAccount* account = nullptr;
    velkor::core::monero::MoneroObserver* observer = nullptr;
    velkor::core::WalletId walletId;
    MoneroSwapSteps::SharedWallet shared;
    std::string spendKey;
    std::string destination;
};

// Nothing while the account or the swaps' wallet service is missing (`missing` set) or another
// swap holds the service (try again).
std::optional<SweepParts> PartsOf(IState& state, const char* destinationKey, bool& missing) {
    SweepParts parts;
    parts.account = xmrbtc::XmrAccount(state);
    parts.observer = SwapsObserver(state);
    missing = parts.account == nullptr || parts.observer == nullptr;
    if (missing) {
        return std::nullopt;
    }
    parts.walletId = ContextOf(state).WalletContext()->GetWalletId();
    if (MoneroWallet::IsWalletLocked(parts.walletId)) {
        return std::nullopt;
    }
    const CoinSwap& swap = SwapOf(state);
    const std::string own = OwnSection(state);
    const nlohmann::json& talk = swap.GetCommunication().data;
    parts.spendKey = Text(talk, own, "comm-xmr-prv-spend-key");
    parts.destination = Text(talk, own, destinationKey);
    if (parts.destination.empty()) {
        throw std::runtime_error("invalid sweep destination");
    }
    parts.shared = SharedWalletOf(state, *parts.account, swap.GetSwapId());
    return parts;
}

// One try of sweeping the shared wallet to this side's own Monero address, with the full spend key
// the side completed, once the swap's own lock there is spendable. Every transaction of the sweep
// is kept before any leaves, and all of them are out before the side moves on to `next`.
bool SweepShared(IState& state, const char* kind, const char* destinationKey, const char* error, const char* next) {
    CoinSwap& swap = SwapOf(state);
    const std::string own = OwnSection(state);
    if (!HelperOf(state).CheckInterval(own, std::string(kind) + "-send", kSweepPaceMs, swap)) {
        return false;
    }
    bool missing = false;
    const std::optional<SweepParts> parts = PartsOf(state, destinationKey, missing);
    if (missing) {
        return state.SetNextState(error);
    }
    if (!parts) {
        return false;
    }
    const SweepKeys keys(kind);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    std::vector<MoneroSwapSteps::PreparedSweep> sweep;
    try {
        if (Text(chain, own, keys.txid.c_str()).empty()) {
            MoneroWallet wallet(parts->walletId, parts->observer, kWalletThreads);
            sweep = MoneroSwapSteps::PrepareSweep(wallet, parts->shared, parts->spendKey, parts->destination,
                                                  velkor::utils::ToLower(MoneroLockText(swap, "fund-txid")));
            if (!KeepSweep(state, own, keys, sweep)) {
                return false;
            }
        } else {
            sweep = KeptSweep(swap, own, keys);
        }
        PublishUnknown(*parts->account, parts->walletId, parts->observer, parts->shared, parts->spendKey, sweep);
    } catch (const std::exception& failure) {
        // The lock not spendable yet, or the swaps' wallet process busy: the next round tries
        // again. A spend key that does not match the address is refused here every time, and
        // nothing is made from it.
        VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like sweep: " << failure.what();
        return false;
    }
    SetJsonInt64(chain, own, std::string(kind) + "-send-timestamp-ms", SwapClock::NowMs());
    LogSwept(state, kind, sweep);
    return state.SetNextState(next);
}

// A later pass of the sweep, once every transaction of it so far is deep enough: what reached the
// shared address before the swap's own sweep was found confirmed (that height is kept as
// "<kind>-leftover-height") is swept as it unlocks, in transactions added to the kept sweep. True
// once nothing of it is left to wait for; false while a later sweep went out now or coins are
// still locked, or the wallets cannot be asked (the next look tries again).
bool SweepLeftover(IState& state, const char* kind, const char* destinationKey) {
    CoinSwap& swap = SwapOf(state);
    const std::string own = OwnSection(state);
    bool missing = false;
    const std::optional<SweepParts> parts = PartsOf(state, destinationKey, missing);
    if (!parts) {
        return false;
    }
    nlohmann::json& chain = swap.GetBlockchainState().data;
    const std::string heightKey = std::string(kind) + "-leftover-height";
    const nlohmann::json kept = GetJsonValue(chain, own, heightKey);
    std::optional<uint64_t> upTo;
    if (kept.is_number_unsigned()) {
        upTo = kept.get<uint64_t>();
    }
    try {
        std::vector<MoneroSwapSteps::PreparedSweep> later;
        {
            MoneroWallet wallet(parts->walletId, parts->observer, kWalletThreads);
            const MoneroSwapSteps::Leftover leftover =
                MoneroSwapSteps::FindLeftover(wallet, parts->shared, parts->spendKey, upTo);
            if (!kept.is_number_unsigned()) {
                SetJsonValue(chain, own, heightKey, *upTo);
                if (!HelperOf(state).UpdateDatabase(swap)) {
                    chain[own].erase(heightKey);
                    return false;
                }
            }
            if (leftover == MoneroSwapSteps::Leftover::None) {
                return true;
            }
            if (leftover == MoneroSwapSteps::Leftover::Locked) {
                return false;
            }
            later = MoneroSwapSteps::PrepareLaterSweep(wallet, parts->shared, parts->spendKey, parts->destination);
        }
        if (!KeepSweep(state, own, SweepKeys(kind), later)) {
            return false;
        }
        PublishUnknown(*parts->account, parts->walletId, parts->observer, parts->shared, parts->spendKey, later);
        LogSwept(state, kind, later);
    } catch (const std::exception& failure) {
        VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like later sweep: " << failure.what();
    }
    return false;
}

// The confirmations of a transfer record of the own Monero wallet: 0 while unconfirmed, or for
// no record.
uint64_t TransferConfirmations(const nlohmann::json& transfer) {
    return transfer.is_object() && transfer.contains("confirmations") && transfer["confirmations"].is_number_unsigned()
               ? transfer["confirmations"].get<uint64_t>()
               : 0;
}

// The own main wallet's record of transaction `txid` (Bob's lock, a sweep to this side; null JSON
// when it knows no such transaction); nothing, logged, while the wallet cannot be asked.
std::optional<nlohmann::json> OwnTransfer(MoneroAccount& account, const std::string& txid) {
    try {
        return account.FindTransfer(txid).get();
    } catch (const std::exception& error) {
        VLOG_ERROR(velkor::log::Main) << "monero/btc-like transfer lookup: " << error.what();
        return std::nullopt;
    }
}

// Bob's recorded lock is unknown to his wallet at this look. Only once the funding window has
// passed and enough looks in a row found it out nowhere is it dropped, so that nothing can publish
// it any more, and the swap ends like one never funded: nothing of his is locked. Moves to the
// fund error then (in error mode, which holds the machine, the record without the lock ends it).
bool WaitUnknownLock(IState& state, MoneroAccount& account, const std::string& txid) {
    CoinSwap& swap = SwapOf(state);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    const LockSeen seen = MoneroLockSeen(state, account, txid, kNodeTimeoutMs);
    if (seen == LockSeen::Out) {
        chain["bob"].erase("fund-unknown-looks");
        return false;
    }
    if (seen == LockSeen::Unsure) {
        return false;
    }
    const nlohmann::json counted = GetJsonValue(chain, "bob", "fund-unknown-looks");
    const int64_t looks = (counted.is_number_integer() ? counted.get<int64_t>() : 0) + 1;
    if (looks < kUnsentLockLooks || !WorkerCreatorXmrBtc().IsFundTimeoutExpired(state)) {
        SetJsonValue(chain, "bob", "fund-unknown-looks", looks);
        HelperOf(state).UpdateDatabase(swap);
        return false;
    }
    DropUnsentLock(swap, txid);
    AppendSwapLog(swap, SwapLog::kFailure, "The fund transaction was never published");
    WorkerCreatorXmrBtc().UpdateSwapProgress(state, roads::kNoSwap, roadpoints::kFinish);
    SaveAndSignal(state, swap);
    return state.SetNextState(states::xmrbtc::kXmrFundError);
}

// One look at the sweep, which pays this side's own wallet. A transaction of it that the wallet
// does not know was kept but not published (a restart, a refused relay): it goes out again. Once
// every transaction is deep enough, a later pass sweeps what came to the shared address meanwhile;
// once nothing is left to wait for there, the shared wallet's files go.
bool WaitSweepConfirmed(IState& state, const char* kind, const char* destinationKey, const char* error,
                        const char* next) {
    CoinSwap& swap = SwapOf(state);
    const std::string own = OwnSection(state);
    if (!HelperOf(state).CheckInterval(own, std::string(kind) + "-wait-confirm", kSweepWaitConfirmPaceMs, swap)) {
        return false;
    }
    MoneroAccount* account = xmrbtc::XmrAccount(state);
    if (account == nullptr) {
        return state.SetNextState(error);
    }
    nlohmann::json& chain = swap.GetBlockchainState().data;
    // The least deep of them counts.
    std::optional<uint64_t> confirmations;
    bool unknown = false;
    for (const std::string& txid : SweepTxids(chain, own, kind)) {
        const std::optional<nlohmann::json> record = OwnTransfer(*account, txid);
        if (!record) {
            return false;
        }
        unknown = unknown || record->is_null();
        const uint64_t depth = TransferConfirmations(*record);
        confirmations = std::min(depth, confirmations.value_or(depth));
    }
    if (unknown) {
        try {
            bool missing = false;
            if (const std::optional<SweepParts> parts = PartsOf(state, destinationKey, missing)) {
                PublishUnknown(*account, parts->walletId, parts->observer, parts->shared, parts->spendKey,
                               KeptSweep(swap, own, SweepKeys(kind)));
            }
        } catch (const std::exception& failure) {
            VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like sweep: " << failure.what();
        }
        return false;
    }
    const int64_t required = std::string(kind) == "redeem" ? xmrbtc::RedeemConfirmations(state, true)
                                                           : xmrbtc::RefundConfirmations(state, true);
    if (!confirmations || *confirmations < static_cast<uint64_t>(required)) {
        return false;
    }
    if (!SweepLeftover(state, kind, destinationKey)) {
        return false;
    }
    // A shared wallet left open is closed before its files go; while another swap keeps it from
    // being closed, the next look tries again.
    if (!MoneroSwapSteps::CloseKept(ContextOf(state).WalletContext()->GetWalletId(), SwapsObserver(state),
                                    swap.GetSwapId())) {
        return false;
    }
    SetJsonValue(chain, own, std::string(kind) + "-tx-confirmations", *confirmations);
    SetJsonInt64(chain, own, std::string(kind) + "-confirm-timestamp-ms", SwapClock::NowMs());
    xmrbtc::LogStep(state, SwapLog::kStepReached,
                    xmrbtc::SideCoin(state, false, true) + " " + kind +
                        " transaction confirmed, confirmations count: " + std::to_string(*confirmations));
    MoneroWallet::RemoveWalletFiles(ContextOf(state).WalletContext()->GetWalletId(), swap.GetSwapId(), account->IsTestnet());
    return state.SetNextState(next);
}

IState::Handler Sweeping(const char* kind, const char* destinationKey, const char* error, const char* next) {
    return [=](IState& state) {
        return OrGoTo(state, error, [&] { return SweepShared(state, kind, destinationKey, error, next); });
    };
}

IState::Handler SweepConfirming(const char* kind, const char* destinationKey, const char* error, const char* next) {
    return [=](IState& state) {
        return OrGoTo(state, error, [&] { return WaitSweepConfirmed(state, kind, destinationKey, error, next); });
    };
}

}  // namespace
}  // namespace xmrbtcmonero

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrFundSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kXmrFundError, [&] {
            const WorkerCreatorXmrBtc creator;
            CoinSwap& swap = SwapOf(state);
            nlohmann::json& chain = swap.GetBlockchainState().data;
            const bool recorded = !xmrbtcmonero::Text(chain, "bob", "fund-txid").empty();
            if (!recorded && creator.IsFundTimeoutExpired(state)) {
                return xmrbtcmonero::GiveUpFunding(state);
            }
            if (!HelperOf(state).CheckInterval("bob", "fund-send", xmrbtcmonero::kFundSendPaceMs, swap)) {
                return false;
            }
            if (!recorded) {
                const auto spent = xmrbtcmonero::PeerLockSpent(state);
                if (!spent) {
                    return false;
                }
                if (*spent) {
                    return xmrbtc::EndWithNothingLocked(state, states::xmrbtc::kXmrEnd, kLockAlreadySpent);
                }
            }
            MoneroAccount* account = xmrbtc::XmrAccount(state);
            if (account == nullptr) {
                return state.SetNextState(states::xmrbtc::kXmrFundError);
            }
            if (!recorded && !xmrbtcmonero::PrepareLock(state, *account)) {
                return false;
            }
            std::string txid = xmrbtcmonero::Text(chain, "bob", "fund-txid");
            // Published before (a restart after the broadcast): the wallet has it, and it is not
            // published a second time.
            std::optional<nlohmann::json> known = xmrbtcmonero::OwnTransfer(*account, txid);
            if (!known) {
                return false;
            }
            // A kept lock the wallet does not know as sent is not sent again once the window is
            // over after a failed relay, nor once Alice's lock output is spent (a kept lock found
            // after a restart; a new one was checked above).
            const bool tooLate =
                known->is_null() && JsonHasKey(chain, "bob", "fund-relay-failed-ms") && creator.IsFundTimeoutExpired(state);
            bool peerSpent = false;
            if (known->is_null() && !tooLate && recorded) {
                const auto spent = xmrbtcmonero::PeerLockSpent(state);
                if (!spent) {
                    return false;
                }
                peerSpent = *spent;
            }
            if (tooLate || peerSpent) {
                // A failed relay alone does not tell that nothing went out, since the node can take
                // a lock while the wallet's answer is late or lost. Only a lock that is out nowhere
                // ends the swap with nothing locked; one that is out goes on to the steps that
                // watch it.
                switch (MoneroLockSeen(state, *account, txid, xmrbtcmonero::kNodeTimeoutMs)) {
                case LockSeen::Unsure:
                    return false;
                case LockSeen::NotOut:
                    xmrbtcmonero::DropUnsentLock(swap, txid);
                    return tooLate ? xmrbtcmonero::GiveUpFunding(state)
                                   : xmrbtc::EndWithNothingLocked(state, states::xmrbtc::kXmrEnd, kLockAlreadySpent);
                case LockSeen::Out:
                    break;
                }
            } else if (known->is_null()) {
                const nlohmann::json metadata = swap.GetTransactionData(xmrbtcmonero::kLockMetadata).value_or(nlohmann::json());
                try {
                    txid = account->RelayTransaction(metadata.is_string() ? metadata.get<std::string>() : "").get();
                    SetJsonString(chain, "bob", "fund-txid", txid);
                } catch (const std::exception& error) {
                    VLOG_ERROR(velkor::log::Main) << "monero/btc-like xmr fund-tx: " << error.what();
                    SetJsonInt64(chain, "bob", "fund-relay-failed-ms", SwapClock::NowMs());
                    HelperOf(state).UpdateDatabase(swap);
                    // A relay without an answer in time may have gone out all the same. The wallet,
                    // which answers one request at a time, knows it once the relay is over;
                    // otherwise the next look decides.
                    known = xmrbtcmonero::OwnTransfer(*account, txid);
                    if (!known || known->is_null()) {
                        return false;
                    }
                }
            }
            SetJsonInt64(chain, "bob", "fund-send-timestamp-ms", SwapClock::NowMs());
            xmrbtc::LogStepTxid(state, xmrbtc::SideCoin(state, false, true) + " fund transaction broadcast, txid: ", txid);
            return state.SetNextState(states::xmrbtc::kXmrFundWaitConfirm);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrFundWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kXmrFundError, [&] {
            CoinSwap& swap = SwapOf(state);
            if (!HelperOf(state).CheckInterval("bob", "fund-wait-confirm", xmrbtcmonero::kFundWaitConfirmPaceMs, swap)) {
                return false;
            }
            MoneroAccount* account = xmrbtc::XmrAccount(state);
            if (account == nullptr) {
                return state.SetNextState(states::xmrbtc::kXmrFundError);
            }
            nlohmann::json& chain = swap.GetBlockchainState().data;
            const std::string txid = xmrbtcmonero::Text(chain, "bob", "fund-txid");
            const std::optional<nlohmann::json> transfer = xmrbtcmonero::OwnTransfer(*account, txid);
            if (!transfer) {
                return false;
            }
            if (transfer->is_null()) {
                return xmrbtcmonero::WaitUnknownLock(state, *account, txid);
            }
            chain["bob"].erase("fund-unknown-looks");
            const uint64_t confirmations = xmrbtcmonero::TransferConfirmations(*transfer);
            if (confirmations < static_cast<uint64_t>(xmrbtc::FundConfirmations(state, true))) {
                return false;
            }
            SetJsonValue(chain, "bob", "fund-tx-confirmations", confirmations);
            SetJsonInt64(chain, "bob", "fund-confirm-timestamp-ms", SwapClock::NowMs());
            btcbtc::SendChainNotice(state,
                                    {{"status", "success"},
                                     {"fund-txid", GetJsonValue(chain, "bob", "fund-txid")},
                                     {"fund-address", GetJsonValue(chain, "bob", "fund-address")},
                                     {"fund-node-block-height", GetJsonValue(chain, "bob", "fund-node-block-height")}},
                                    "xmr-fund-send");
            xmrbtc::LogStep(state, SwapLog::kStepReached,
                            xmrbtc::SideCoin(state, false, true) +
                                " fund transaction confirmed, confirmations count: " + std::to_string(confirmations));
            return state.SetNextState(states::xmrbtc::kXmrFundWaitVerify);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrFundWaitVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kXmrFundError, [&] {
            if (xmrbtc::FirstLockPassedOrLockGone(state)) {
                return xmrbtc::TurnToCancel(state, states::xmrbtc::kXmrCancelSend);
            }
            nlohmann::json data;
            const Received got = ReceiveAction(state, "xmr-fund-verify", data);
            if (got == Received::None) {
                return false;
            }
            if (got == Received::Data && data.is_object() && JsonEqualsString(data.value("status", nlohmann::json()), "verified")) {
                xmrbtc::LogStep(state, SwapLog::kStepReached, xmrbtc::SideCoin(state, false, true) + " fund transaction verified");
                return state.SetNextState(states::xmrbtc::kXmrFundSuccess);
            }
            // Bob's Monero is locked whatever Alice says of it: an error would leave it there. He
            // waits for the first lock time and takes it back through the cancel, which makes her
            // refund show him her share.
            xmrbtc::LogStep(state, SwapLog::kFailure, xmrbtc::SideCoin(state, false, true) + " fund transaction not verified");
            xmrbtc::LogStep(state, SwapLog::kFailure, "Waiting for cancellation");
            return false;
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcFundVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::xmrbtc::kBtcFundError, [&] {
            if (xmrbtc::FirstLockPassedOrLockGone(state)) {
                xmrbtcmonero::DropLockCheckWallet(state);
                return xmrbtc::TurnToCancel(state, states::xmrbtc::kBtcCancelSend);
            }
            CoinSwap& swap = SwapOf(state);
            if (swap.GetCommonData("monero-lock-refused").value_or(false) == true) {
                return false;
            }
            if (!HelperOf(state).CheckInterval("alice", "fund-verify", xmrbtcmonero::kFundVerifyPaceMs, swap)) {
                return false;
            }
            MoneroAccount* account = xmrbtc::XmrAccount(state);
            velkor::core::monero::MoneroObserver* observer = xmrbtcmonero::SwapsObserver(state);
            if (account == nullptr || observer == nullptr) {
                return state.SetNextState(states::xmrbtc::kBtcFundError);
            }
            const velkor::core::WalletId& walletId = ContextOf(state).WalletContext()->GetWalletId();
            if (MoneroWallet::IsWalletLocked(walletId)) {
                return false;
            }
            // The lock is judged at the address Alice forms from the agreed keys, whatever address
            // Bob named: a payment anywhere else is no lock she could ever sweep.
            const std::string name = MoneroSwapWalletFiles::XmrBtcLockCheckName(swap);
            const MoneroSwapSteps::SharedWallet shared = xmrbtcmonero::SharedWalletOf(state, *account, name);
            nlohmann::json& chain = swap.GetBlockchainState().data;
            nlohmann::json& talk = swap.GetCommunication().data;
            const PeerClaim claim = MoneroLockClaim();
            claim.TakeOverOld(talk, chain);
            const nlohmann::json claimed = claim.Claimed(talk, "fund-txid");
            const std::string txid = claimed.is_string() ? claimed.get<std::string>() : std::string();
            MoneroSwapSteps::LockStatus status;
            try {
                MoneroWallet wallet(walletId, observer, xmrbtcmonero::kWalletThreads);
                status = MoneroSwapSteps::CheckLock(wallet, shared, velkor::utils::ToLower(txid), xmrbtc::XmrAmount(state),
                                                    static_cast<uint64_t>(xmrbtc::FundConfirmations(state, true)));
            } catch (const std::exception& error) {
                VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like lock check: " << error.what();
                MoneroWallet::RemoveWalletFiles(walletId, name, account->IsTestnet());
                return false;
            }
            // A lock not there yet, or not deep enough, is checked again in the same wallet, which
            // stays open and on disk until then.
            if (status.check == MoneroSwapSteps::LockCheck::Unconfirmed ||
                status.check == MoneroSwapSteps::LockCheck::NotFound) {
                return false;
            }
            MoneroWallet::RemoveWalletFiles(walletId, name, account->IsTestnet());
            switch (status.check) {
            case MoneroSwapSteps::LockCheck::Confirmed:
                // Only a lock her own keys see at depth enters her chain record.
                claim.Confirm(chain, talk);
                btcbtc::SendChainNotice(state, {{"status", "verified"}}, "xmr-fund-verify");
                xmrbtc::LogStep(state, SwapLog::kStepReached, xmrbtc::SideCoin(state, true, true) + " fund transaction verified");
                return state.SetNextState(states::xmrbtc::kBtcFundSuccess);
            case MoneroSwapSteps::LockCheck::Unconfirmed:
            case MoneroSwapSteps::LockCheck::NotFound:
                return false;
            case MoneroSwapSteps::LockCheck::WrongAmount:
            case MoneroSwapSteps::LockCheck::TimeLocked:
                break;
            }
            // A lock Alice could not sweep: her own coins are locked, so instead of an error she
            // waits for her first lock time and takes them back through the cancel and refund.
            claim.Forget(chain);
            swap.SetCommonData("monero-lock-refused", true);
            btcbtc::SendChainNotice(state, {{"status", "failed"}}, "xmr-fund-verify");
            xmrbtc::LogStep(state, SwapLog::kFailure, xmrbtc::SideCoin(state, true, true) + " fund transaction not verified");
            xmrbtc::LogStep(state, SwapLog::kFailure, "Waiting for cancellation");
            return false;
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRedeemSend() const {
    return xmrbtcmonero::Sweeping("redeem", "wallet-redeem-identity", states::xmrbtc::kBtcRedeemError,
                                  states::xmrbtc::kBtcRedeemWaitConfirm);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRedeemWaitConfirm() const {
    return xmrbtcmonero::SweepConfirming("redeem", "wallet-redeem-identity", states::xmrbtc::kBtcRedeemError, states::xmrbtc::kBtcRedeemSuccess);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundSend() const {
    return xmrbtcmonero::Sweeping("refund", "wallet-refund-identity", states::xmrbtc::kXmrRefundError,
                                  states::xmrbtc::kXmrRefundWaitConfirm);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundWaitConfirm() const {
    return xmrbtcmonero::SweepConfirming("refund", "wallet-refund-identity", states::xmrbtc::kXmrRefundError, states::xmrbtc::kXmrRefundSuccess);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
