#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/IWalletContext.h"
#include "core/accounts/MoneroAccount.h"
#include "core/coins/Coin.h"
#include "core/identity/WalletId.h"
#include "core/monero/MoneroSwapSteps.h"
#include "core/monero/MoneroWallet.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/MoneroLockClaim.h"
#include "core/statemachine/swaps/coinswap/v1/MoneroLockSeen.h"
#include "core/statemachine/swaps/coinswap/v1/MoneroSwapWalletFiles.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/trades/ITrade.h"
#include "core/transaction/XmrBuildParams.h"
#include "core/transaction/XmrBuildResult.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The Monero side of a Monero/Ethereum swap. Bob locks the trade's XMR at the shared address from
// his main Monero account: the transaction is built first and kept in the swap's record, and only
// that kept transaction is ever published, so a restart between the build and the broadcast sends
// it again and never pays twice. Alice checks the lock through a view-only wallet of the shared
// address made from her own keys; whoever ends up holding the whole spend key (Alice from Bob's
// claim, Bob from Alice's refund) sweeps the shared wallet, and only with a key that belongs to it.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::accounts::MoneroAccount;
using velkor::core::monero::MoneroSwapSteps;
using velkor::core::monero::MoneroWallet;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

// The pauses between two runs of each Monero step. Bob's lock and a sweep are looked at every 30
// seconds while they lack confirmations, as the other pairs look at theirs: a few light questions
// per block to the wallet the looks keep open, and what is deep enough is seen within a block.
constexpr int64_t kFundSendGateMs = 10000;
constexpr int64_t kFundConfirmGateMs = 60000;
constexpr int64_t kLockCheckGateMs = 30000;
constexpr int64_t kSweepGateMs = 10000;
constexpr int64_t kSweepConfirmGateMs = 30000;
// The node's answer about its pool; the shared wallet's calls to the swaps' wallet-rpc wait
// MoneroWalletRpcServer::kCallWaitMs (SharedWallet's default).
constexpr int64_t kNodeTimeoutMs = 60'000;

const char* XmrEthOwnSection(const CoinSwap& swap) {
    return swap.GetRole() == Role::Alice ? "alice" : "bob";
}

// "<side> XMR" of this side or the peer.
std::string XmrEthMoneroWho(IState& state, bool counterparty) {
    const WorkerCreatorXmrEth creator;
    const auto coin = creator.GetXmrCoin(state);
    return creator.GetTradeSideName(state, counterparty) + " " + (coin ? coin->code : std::string());
}

MoneroAccount* XmrEthMoneroAccount(IState& state) {
    return dynamic_cast<MoneroAccount*>(AccountOf(state, WorkerCreatorXmrEth().GetXmrCoin(state)));
}

// The shared wallet of this swap under `name`, with this side's own keys and address; restored
// from 10 blocks below the height Bob read before his lock, never above this side's own reading
// from before it.
MoneroSwapSteps::SharedWallet XmrEthSharedWallet(IState& state, MoneroAccount& account, const std::string& name) {
    const CoinSwap& swap = SwapOf(state);
    MoneroSwapSteps::SharedWallet shared;
    shared.name = name;
    shared.password = account.GetSwapWalletPassword(name);
    shared.address = WorkerCreatorXmrEth().GetSharedMoneroAddress(state);
    shared.view_key = GetJsonValue(swap.GetCommunication().data, XmrEthOwnSection(swap), "comm-xmr-prv-view-key")
                          .get<std::string>();
    shared.restore_height =
        xmrbtc::SharedRestoreHeight(state, account, MoneroLockValue(swap, "fund-node-block-height"));
    return shared;
}

// The swaps' wallet service of this wallet, held by this step alone while it lives; nothing when
// another swap holds it or the wallet has no Monero server (the step then tries again later).
std::unique_ptr<MoneroWallet> XmrEthTakeSwapWallet(IState& state) {
    auto* context = ContextOf(state).WalletContext();
    if (context == nullptr || context->GetMoneroSwapsObserver() == nullptr ||
        MoneroWallet::IsWalletLocked(context->GetWalletId())) {
        return nullptr;
    }
    try {
        return std::make_unique<MoneroWallet>(context->GetWalletId(), context->GetMoneroSwapsObserver(), 2);
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

uint64_t XmrEthConfirmationsOf(const nlohmann::json& transfer) {
    if (!transfer.is_object() || transfer.value("type", std::string()) == "pool") {
        return 0;
    }
    const auto found = transfer.find("confirmations");
    return found != transfer.end() && found->is_number_unsigned() ? found->get<uint64_t>() : 0;
}

// Bob stops before locking once the funding time is over or less than an hour of the first window
// is left.
bool XmrEthTooLateToLock(IState& state) {
    const WorkerCreatorXmrEth creator;
    return WorkerCreatorXmrBtc().IsFundTimeoutExpired(state) || creator.IsSwapTimeout1MarginExpired(state) ||
           creator.IsSwapTimeout1Expired(state) || creator.IsSwapTimeout2Expired(state);
}

// Forgets Bob's kept lock, which the wallet never sent, so that nothing can publish it any more;
// its id stays on the record for the user.
void XmrEthDropUnsentLock(CoinSwap& swap, const std::string& txid) {
    nlohmann::json& chain = swap.GetBlockchainState().data;
    SetJsonString(chain, "bob", "fund-unsent-txid", txid);
    chain["bob"].erase("fund-tx-metadata");
    chain["bob"].erase("fund-txid");
}

bool XmrEthGiveUpLock(IState& state, const char* why = "Funds blocking time has expired") {
    CoinSwap& swap = SwapOf(state);
    AppendSwapLog(swap, SwapLog::kFailure, why);
    WorkerCreatorXmrEth().UpdateSwapProgress(state, roads::kNoSwap, roadpoints::kFinish);
    SaveAndSignal(state, swap);
    return state.SetNextState(states::kXmrEnd);
}

// The confirmations of this side's sweep, seen from the full shared wallet: those of the least
// deep of its transactions; nothing when it could not be looked at.
std::optional<uint64_t> XmrEthSweepConfirmations(IState& state, MoneroAccount& account,
                                                 const std::vector<std::string>& txids) {
    const CoinSwap& swap = SwapOf(state);
    const auto shared = XmrEthSharedWallet(state, account, MoneroSwapWalletFiles::XmrEthName(swap, false));
    auto wallet = XmrEthTakeSwapWallet(state);
    if (!wallet || txids.empty()) {
        return std::nullopt;
    }
    try {
        // Left open for the next look until the sweep is deep enough.
        MoneroSwapSteps::OpenShared(*wallet, shared);
        std::optional<uint64_t> least;
        for (const std::string& txid : txids) {
            const nlohmann::json answer = wallet->GetTransferByTxid(txid, shared.timeout_ms).get();
            const uint64_t count =
                XmrEthConfirmationsOf(answer.is_object() ? answer.value("transfer", nlohmann::json()) : nlohmann::json());
            least = std::min(count, least.value_or(count));
        }
        return least;
    } catch (...) {
        return std::nullopt;
    }
}

// Every transaction of this side's sweep: those of the kept sweep while it is kept, then
// "<kind>-txids", or the one id of a record written before sweeps of several transactions were
// kept.
std::vector<std::string> XmrEthSweepTxids(const nlohmann::json& chain, const char* own, const std::string& kind) {
    std::vector<std::string> txids;
    const std::string first = GetJsonString(chain, own, kind + "-sweep-txid");
    try {
        for (const auto& transaction :
             MoneroSwapSteps::SweepFromJson(GetJsonValue(chain, own, kind + "-sweep-metadata"), first)) {
            txids.push_back(transaction.txid);
        }
        return txids;
    } catch (const std::runtime_error&) {
    }
    const nlohmann::json all = GetJsonValue(chain, own, kind + "-txids");
    for (const nlohmann::json& txid : all.is_array() ? all : nlohmann::json::array()) {
        if (txid.is_string()) {
            txids.push_back(txid.get<std::string>());
        }
    }
    if (txids.empty()) {
        const std::string one = GetJsonString(chain, own, kind + "-txid");
        txids.push_back(one.empty() ? first : one);
    }
    return txids;
}

// Sweeps the shared wallet to this side's own Monero address with the whole spend key this side
// took from the peer's secret: every transaction of the sweep is built and kept in the record
// first, and only the kept ones are ever published, so a run that stopped anywhere sends the same
// sweep again. Their ids, or nothing to try again later.
std::optional<std::vector<std::string>> XmrEthSweep(IState& state, MoneroAccount& account, const char* destinationKey) {
    CoinSwap& swap = SwapOf(state);
    const nlohmann::json& talk = swap.GetCommunication().data;
    nlohmann::json& chain = swap.GetBlockchainState().data;
    const char* own = XmrEthOwnSection(swap);
    const std::string kind = swap.GetRole() == Role::Alice ? "redeem" : "refund";
    const std::string spendKey = GetJsonString(talk, own, "comm-xmr-prv-spend-key");
    const std::string destination = GetJsonValue(talk, own, destinationKey).get<std::string>();
    const auto shared = XmrEthSharedWallet(state, account, MoneroSwapWalletFiles::XmrEthName(swap, false));
    std::string kept = GetJsonString(chain, own, kind + "-sweep-txid");
    {
        auto wallet = XmrEthTakeSwapWallet(state);
        if (!wallet) {
            return std::nullopt;
        }
        try {
            if (kept.empty()) {
                const auto prepared = MoneroSwapSteps::PrepareSweep(
                    *wallet, shared, spendKey, destination,
                    velkor::utils::ToLower(MoneroLockText(swap, "fund-txid")));
                SetJsonString(chain, own, kind + "-sweep-txid", prepared.front().txid);
                SetJsonValue(chain, own, kind + "-sweep-metadata", MoneroSwapSteps::SweepToJson(prepared));
                if (!HelperOf(state).UpdateDatabase(swap)) {
                    // Unsaved, it must not go out.
                    chain[own].erase(kind + "-sweep-txid");
                    chain[own].erase(kind + "-sweep-metadata");
                    return std::nullopt;
                }
                kept = prepared.front().txid;
            }
            return MoneroSwapSteps::RelaySweep(
                *wallet, shared, spendKey,
                MoneroSwapSteps::SweepFromJson(GetJsonValue(chain, own, kind + "-sweep-metadata"), kept));
        } catch (...) {
            LogHandlerFailure(state, std::current_exception());
        }
    }
    // The kept sweep is dropped from the record once confirmed, and the node may refuse it once
    // mined: when the shared wallet knows every transaction of it, it is the sweep.
    if (!kept.empty()) {
        const std::vector<std::string> txids = XmrEthSweepTxids(chain, own, kind);
        if (XmrEthSweepConfirmations(state, account, txids)) {
            return txids;
        }
    }
    return std::nullopt;
}

// Writes the sweep of this side and moves to its confirmation.
bool XmrEthSwept(IState& state, const std::vector<std::string>& txids, const char* next) {
    CoinSwap& swap = SwapOf(state);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    const char* own = XmrEthOwnSection(swap);
    const bool alice = swap.GetRole() == Role::Alice;
    const std::string kind = alice ? "redeem" : "refund";
    SetJsonString(chain, own, kind + "-txid", txids.front());
    SetJsonValue(chain, own, kind + "-txids", txids);
    SetJsonInt64(chain, own, kind + "-send-timestamp-ms", SwapClock::NowMs());
    for (const std::string& txid : txids) {
        swap.AddSwapLog(SwapLog(SwapLog::kStepReached,
                                XmrEthMoneroWho(state, false) + " " + kind + " transaction broadcast, txid: " + txid,
                                {{"txid", txid}}, SwapClock::NowMs()));
    }
    SaveAndSignal(state, swap);
    return state.SetNextState(next);
}

// The sweep step of either side: at most every 10 s, with the whole key this side holds, to the
// side's own address (`destinationKey` of its communication data).
bool XmrEthSweepStep(IState& state, const char* step, const char* destinationKey, const char* error,
                     const char* next) {
    return OrGoTo(state, error, [&] {
        CoinSwap& swap = SwapOf(state);
        if (!HelperOf(state).CheckInterval(XmrEthOwnSection(swap), step, kSweepGateMs, swap)) {
            return false;
        }
        MoneroAccount* account = XmrEthMoneroAccount(state);
        if (account == nullptr) {
            return state.SetNextState(error);
        }
        const auto txids = XmrEthSweep(state, *account, destinationKey);
        return txids ? XmrEthSwept(state, *txids, next) : false;
    });
}

// Publishes again every transaction of this side's kept sweep: one the shared wallet cannot find
// was kept but not published (a restart, a refused relay). One published before goes out as the
// same transaction or is found sent; a failure is left to the next look.
void XmrEthRelayKept(IState& state, MoneroAccount& account) {
    CoinSwap& swap = SwapOf(state);
    const char* own = XmrEthOwnSection(swap);
    const std::string kind = swap.GetRole() == Role::Alice ? "redeem" : "refund";
    const nlohmann::json& chain = swap.GetBlockchainState().data;
    auto wallet = XmrEthTakeSwapWallet(state);
    if (!wallet) {
        return;
    }
    try {
        (void)MoneroSwapSteps::RelaySweep(
            *wallet, XmrEthSharedWallet(state, account, MoneroSwapWalletFiles::XmrEthName(swap, false)),
            GetJsonString(swap.GetCommunication().data, own, "comm-xmr-prv-spend-key"),
            MoneroSwapSteps::SweepFromJson(GetJsonValue(chain, own, kind + "-sweep-metadata"),
                                           GetJsonString(chain, own, kind + "-sweep-txid")));
    } catch (...) {
        LogHandlerFailure(state, std::current_exception());
    }
}

// A later pass of this side's sweep, once every transaction of it so far is deep enough: what
// reached the shared address before the swap's own sweep was found confirmed (that height is kept
// as "<kind>-leftover-height") is swept as it unlocks, in transactions added to the kept sweep
// and kept before they leave. True once nothing of it is left to wait for; false while a later
// sweep went out now, coins are still locked, or the wallets cannot be asked.
bool XmrEthSweepLeftover(IState& state, MoneroAccount& account) {
    CoinSwap& swap = SwapOf(state);
    const char* own = XmrEthOwnSection(swap);
    const bool alice = swap.GetRole() == Role::Alice;
    const std::string kind = alice ? "redeem" : "refund";
    const nlohmann::json& talk = swap.GetCommunication().data;
    nlohmann::json& chain = swap.GetBlockchainState().data;
    const std::string spendKey = GetJsonString(talk, own, "comm-xmr-prv-spend-key");
    const std::string destination = GetJsonString(talk, own, alice ? "wallet-redeem-identity" : "wallet-refund-identity");
    const auto shared = XmrEthSharedWallet(state, account, MoneroSwapWalletFiles::XmrEthName(swap, false));
    const std::string heightKey = kind + "-leftover-height";
    const nlohmann::json kept = GetJsonValue(chain, own, heightKey);
    std::optional<uint64_t> upTo;
    if (kept.is_number_unsigned()) {
        upTo = kept.get<uint64_t>();
    }
    auto wallet = XmrEthTakeSwapWallet(state);
    if (!wallet) {
        return false;
    }
    try {
        const MoneroSwapSteps::Leftover leftover = MoneroSwapSteps::FindLeftover(*wallet, shared, spendKey, upTo);
        if (!kept.is_number_unsigned()) {
            chain[own][heightKey] = *upTo;
            if (!HelperOf(state).UpdateDatabase(swap)) {
                chain[own].erase(heightKey);
                return false;
            }
        }
        if (leftover != MoneroSwapSteps::Leftover::Spendable) {
            return leftover == MoneroSwapSteps::Leftover::None;
        }
        const auto later = MoneroSwapSteps::PrepareLaterSweep(*wallet, shared, spendKey, destination);
        const std::string first = GetJsonString(chain, own, kind + "-sweep-txid");
        std::vector<MoneroSwapSteps::PreparedSweep> all =
            MoneroSwapSteps::SweepFromJson(GetJsonValue(chain, own, kind + "-sweep-metadata"), first);
        all.insert(all.end(), later.begin(), later.end());
        const nlohmann::json metadataBefore = GetJsonValue(chain, own, kind + "-sweep-metadata");
        const nlohmann::json txidsBefore = GetJsonValue(chain, own, kind + "-txids");
        std::vector<std::string> txids;
        for (const auto& transaction : all) {
            txids.push_back(transaction.txid);
        }
        SetJsonValue(chain, own, kind + "-sweep-metadata", MoneroSwapSteps::SweepToJson(all));
        SetJsonValue(chain, own, kind + "-txids", txids);
        if (!HelperOf(state).UpdateDatabase(swap)) {
            // Unsaved, none of it may go out.
            chain[own][kind + "-sweep-metadata"] = metadataBefore;
            chain[own][kind + "-txids"] = txidsBefore;
            return false;
        }
        (void)MoneroSwapSteps::RelaySweep(*wallet, shared, spendKey, later);
        for (const auto& transaction : later) {
            swap.AddSwapLog(SwapLog(SwapLog::kStepReached,
                                    XmrEthMoneroWho(state, false) + " " + kind +
                                        " transaction broadcast, txid: " + transaction.txid,
                                    {{"txid", transaction.txid}}, SwapClock::NowMs()));
        }
        SaveAndSignal(state, swap);
    } catch (...) {
        LogHandlerFailure(state, std::current_exception());
    }
    return false;
}

// Looks at this side's sweep and, once deep enough, records it, lets the shared wallet's files go
// and moves on.
bool XmrEthConfirmSweep(IState& state, const char* step, const char* error, const char* next) {
    return OrGoTo(state, error, [&] {
        const WorkerCreatorXmrEth creator;
        CoinSwap& swap = SwapOf(state);
        const char* own = XmrEthOwnSection(swap);
        if (!HelperOf(state).CheckInterval(own, step, kSweepConfirmGateMs, swap)) {
            return false;
        }
        MoneroAccount* account = XmrEthMoneroAccount(state);
        if (account == nullptr) {
            return state.SetNextState(error);
        }
        const bool alice = swap.GetRole() == Role::Alice;
        const char* kind = alice ? "redeem" : "refund";
        nlohmann::json& chain = swap.GetBlockchainState().data;
        const auto count = XmrEthSweepConfirmations(state, *account, XmrEthSweepTxids(chain, own, kind));
        if (!count) {
            XmrEthRelayKept(state, *account);
            return false;
        }
        const velkor::config::Confirmations needed = creator.GetXmrConfirmations(state);
        if (*count < uint64_t(std::max(alice ? needed.redeem : needed.refund, 1)) ||
            !XmrEthSweepLeftover(state, *account)) {
            return false;
        }
        // The shared wallet, left open by the looks, is closed before its files go; while another
        // swap keeps it from being closed, the next look tries again.
        if (!MoneroSwapSteps::CloseKept(ContextOf(state).WalletContext()->GetWalletId(),
                                        ContextOf(state).WalletContext()->GetMoneroSwapsObserver(),
                                        MoneroSwapWalletFiles::XmrEthName(swap, false))) {
            return false;
        }
        chain[own][std::string(kind) + "-tx-confirmations"] = *count;
        chain[own].erase(std::string(kind) + "-sweep-metadata");
        SetJsonInt64(chain, own, std::string(kind) + "-confirm-timestamp-ms", SwapClock::NowMs());
        AppendSwapLog(swap, SwapLog::kStepReached,
                      XmrEthMoneroWho(state, false) + " " + kind +
                          " transaction confirmed, confirmations count: " + std::to_string(*count));
        SaveAndSignal(state, swap);
        MoneroWallet::RemoveWalletFiles(ContextOf(state).WalletContext()->GetWalletId(),
                                        MoneroSwapWalletFiles::XmrEthName(swap, false), account->IsTestnet());
        return state.SetNextState(next);
    });
}

}  // namespace

// Bob's lock.

WorkerCreator::Handler WorkerCreatorXmrEth::XmrFundSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXmrFundError, [&state] {
            const WorkerCreatorXmrEth creator;
            CoinSwap& swap = SwapOf(state);
            nlohmann::json& chain = swap.GetBlockchainState().data;
            // A lock built before is the only one this swap may ever publish.
            const bool built = !GetJsonString(chain, "bob", "fund-txid").empty();
            if (!built && XmrEthTooLateToLock(state)) {
                return XmrEthGiveUpLock(state);
            }
            if (!HelperOf(state).CheckInterval("bob", "fund-send", kFundSendGateMs, swap)) {
                return false;
            }
            MoneroAccount* account = XmrEthMoneroAccount(state);
            if (account == nullptr) {
                return state.SetNextState(states::kXmrFundError);
            }
            if (!built) {
                // Alice's funding is looked at again right before the lock: a stop since Bob's
                // check of it can be long, and a swap she refunded meanwhile holds nothing.
                const auto refunded = creator.IsRefundOnChain(state);
                if (!refunded) {
                    return false;
                }
                if (*refunded) {
                    return XmrEthGiveUpLock(state, kLockAlreadySpent);
                }
                auto params = std::make_shared<velkor::core::transaction::XmrBuildParams>("fund-tx");
                params->amount = creator.GetXmrAmount(state);
                params->address = creator.GetSharedMoneroAddress(state);
                try {
                    const uint64_t height = account->GetNodeBlockHeight().get();
                    const auto result = account->BuildTransaction(params).get();
                    const auto* xmr = dynamic_cast<const velkor::core::transaction::XmrBuildResult*>(result.get());
                    if (xmr == nullptr || xmr->HasError()) {
                        VLOG_ERROR(velkor::log::Main)
                            << "monero/ethereum fund-tx: " << (xmr != nullptr ? xmr->GetError() : "no build result");
                        return false;
                    }
                    const auto& transfer = xmr->GetTransferResponse();
                    if (!transfer || transfer->tx_hash.empty() || transfer->tx_metadata.empty()) {
                        return false;
                    }
                    // Kept before anything is published: after a restart this transaction is
                    // sent again, never a second one built.
                    SetJsonString(chain, "bob", "fund-txid", transfer->tx_hash);
                    SetJsonString(chain, "bob", "fund-address", *params->address);
                    chain["bob"]["fund-node-block-height"] = height;
                    SetJsonString(chain, "bob", "fund-tx-metadata", transfer->tx_metadata);
                    if (!HelperOf(state).UpdateDatabase(swap)) {
                        // Unsaved, it must not go out: forget it and build anew next time.
                        chain["bob"].erase("fund-txid");
                        chain["bob"].erase("fund-tx-metadata");
                        return false;
                    }
                } catch (...) {
                    // A node or wallet-rpc that did not answer (also while the wallet closes): the
                    // lock is tried again.
                    LogHandlerFailure(state, std::current_exception());
                    return false;
                }
            }
            const std::string txid = GetJsonString(chain, "bob", "fund-txid");
            try {
                const nlohmann::json known = account->FindTransfer(txid).get();
                const bool tooLate = known.is_null() && XmrEthTooLateToLock(state);
                // A lock kept by an earlier pass (before a restart, or after a relay that failed)
                // goes out only while Alice's funding still stands: a swap she refunded meanwhile
                // holds nothing to lock against. A lock built in this pass was checked right
                // before it was built.
                bool refunded = false;
                if (known.is_null() && !tooLate && built) {
                    const auto onChain = creator.IsRefundOnChain(state);
                    if (!onChain) {
                        return false;
                    }
                    refunded = *onChain;
                }
                if (tooLate || refunded) {
                    // Not to be published now; but an earlier relay that ended in failure may have
                    // reached the node, and a lock that is out goes on to the steps that watch it
                    // (against a refunded swap, to the sweep back with Alice's secret). Only one
                    // out nowhere stays unpublished for good.
                    switch (MoneroLockSeen(state, *account, txid, kNodeTimeoutMs)) {
                    case LockSeen::Unsure:
                        return false;
                    case LockSeen::NotOut:
                        XmrEthDropUnsentLock(swap, txid);
                        return refunded ? XmrEthGiveUpLock(state, kLockAlreadySpent) : XmrEthGiveUpLock(state);
                    case LockSeen::Out:
                        break;
                    }
                } else if (known.is_null()) {
                    const std::string relayed =
                        account->RelayTransaction(GetJsonString(chain, "bob", "fund-tx-metadata")).get();
                    if (relayed != txid) {
                        VLOG_ERROR(velkor::log::Main) << "monero/ethereum fund-tx: relayed " << relayed
                                                      << " instead of " << txid;
                        return false;
                    }
                }
            } catch (...) {
                LogHandlerFailure(state, std::current_exception());
                return false;
            }
            SetJsonInt64(chain, "bob", "fund-send-timestamp-ms", SwapClock::NowMs());
            swap.AddSwapLog(SwapLog(SwapLog::kStepReached,
                                    XmrEthMoneroWho(state, false) + " fund transaction broadcast, txid: " + txid,
                                    {{"txid", txid}}, SwapClock::NowMs()));
            SaveAndSignal(state, swap);
            return state.SetNextState(states::kXmrFundWaitConfirm);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrFundWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXmrFundError, [&state] {
            const WorkerCreatorXmrEth creator;
            CoinSwap& swap = SwapOf(state);
            // Past the first window the verdict no longer matters: the wait for it turns to the
            // claim or the sweep back. The error path instead needs the confirmations on record,
            // since only a lock known as confirmed is ever swept back.
            if (!swap.IsErrorMode() && creator.IsSwapTimeout1Expired(state)) {
                return state.SetNextState(states::kXmrFundWaitVerify);
            }
            if (!HelperOf(state).CheckInterval("bob", "fund-wait-confirm", kFundConfirmGateMs, swap)) {
                return false;
            }
            MoneroAccount* account = XmrEthMoneroAccount(state);
            if (account == nullptr) {
                return state.SetNextState(states::kXmrFundError);
            }
            nlohmann::json& chain = swap.GetBlockchainState().data;
            const std::string txid = GetJsonValue(chain, "bob", "fund-txid").get<std::string>();
            uint64_t count = 0;
            try {
                const nlohmann::json transfer = account->FindTransfer(txid).get();
                const std::string metadata = GetJsonString(chain, "bob", "fund-tx-metadata");
                if (transfer.is_null() && !metadata.empty()) {
                    const bool failed = swap.IsErrorMode();
                    if (failed || XmrEthTooLateToLock(state)) {
                        // A relay that ended in failure may have reached the node all the same:
                        // such a lock is out, and is waited for like one the wallet knows.
                        const LockSeen seen = MoneroLockSeen(state, *account, txid, kNodeTimeoutMs);
                        if (seen != LockSeen::NotOut) {
                            return false;
                        }
                        // A lock the wallet never sent must not go out once the swap has failed
                        // or it is too late to lock: the XMR would sit in a wallet Bob opens only
                        // with a secret Alice may never show. It stays unpublished for good.
                        XmrEthDropUnsentLock(swap, txid);
                        AppendSwapLog(swap, SwapLog::kFailure,
                                      failed ? "The swap failed before its fund transaction was sent"
                                             : "Funds blocking time has expired");
                        SaveAndSignal(state, swap);
                        return state.SetNextState(states::kXmrFundError);
                    }
                    // The node dropped it (or the wallet lost it): the kept transaction goes out
                    // again, the same one.
                    (void)account->RelayTransaction(metadata).get();
                    return false;
                }
                count = XmrEthConfirmationsOf(transfer);
            } catch (...) {
                return false;
            }
            if (count < uint64_t(std::max(creator.GetXmrConfirmations(state).fund, 1))) {
                return false;
            }
            chain["bob"]["fund-tx-confirmations"] = count;
            SetJsonInt64(chain, "bob", "fund-confirm-timestamp-ms", SwapClock::NowMs());
            chain["bob"].erase("fund-tx-metadata");
            HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"status", "success"},
                                                           {"fund-txid", chain["bob"]["fund-txid"]},
                                                           {"fund-address", chain["bob"]["fund-address"]},
                                                           {"fund-node-block-height", chain["bob"]["fund-node-block-height"]}},
                                            actions::kXmrFundSend, swap);
            AppendSwapLog(swap, SwapLog::kStepReached,
                          XmrEthMoneroWho(state, false) +
                              " fund transaction confirmed, confirmations count: " + std::to_string(count));
            SaveAndSignal(state, swap);
            return state.SetNextState(states::kXmrFundWaitVerify);
        });
    };
}

// Alice's check of Bob's lock.

WorkerCreator::Handler WorkerCreatorXmrEth::XxxFundVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            const WorkerCreatorXmrEth creator;
            if (const auto turned = creator.TurnAliceByWindows(state, true, false)) {
                return *turned;
            }
            CoinSwap& swap = SwapOf(state);
            if (!HelperOf(state).CheckInterval("alice", "fund-verify", kLockCheckGateMs, swap)) {
                return false;
            }
            MoneroAccount* account = XmrEthMoneroAccount(state);
            if (account == nullptr) {
                return state.SetNextState(states::kXxxFundError);
            }
            nlohmann::json& chain = swap.GetBlockchainState().data;
            nlohmann::json& talk = swap.GetCommunication().data;
            const PeerClaim claim = MoneroLockClaim();
            claim.TakeOverOld(talk, chain);
            const auto claimed = [&](const char* key) {
                const nlohmann::json value = claim.Claimed(talk, key);
                return value.is_string() ? value.get<std::string>() : std::string();
            };
            const std::string address = creator.GetSharedMoneroAddress(state);
            // What Bob says he paid to is only compared; the check looks at the address made from
            // Alice's own keys.
            bool verified = claimed("fund-address") == address;
            if (verified) {
                const std::string viewName = MoneroSwapWalletFiles::XmrEthName(swap, true);
                const auto shared = XmrEthSharedWallet(state, *account, viewName);
                MoneroSwapSteps::LockStatus status;
                {
                    auto wallet = XmrEthTakeSwapWallet(state);
                    if (!wallet) {
                        return false;
                    }
                    try {
                        status = MoneroSwapSteps::CheckLock(*wallet, shared, claimed("fund-txid"),
                                                            creator.GetXmrAmount(state),
                                                            uint64_t(std::max(creator.GetXmrConfirmations(state).fund, 1)));
                    } catch (...) {
                        LogHandlerFailure(state, std::current_exception());
                        return false;
                    }
                }
                switch (status.check) {
                case MoneroSwapSteps::LockCheck::Unconfirmed:
                case MoneroSwapSteps::LockCheck::NotFound:
                    // Not yet (or never): the windows end the wait.
                    return false;
                case MoneroSwapSteps::LockCheck::Confirmed:
                    break;
                case MoneroSwapSteps::LockCheck::WrongAmount:
                case MoneroSwapSteps::LockCheck::TimeLocked:
                    verified = false;
                    break;
                }
                MoneroWallet::RemoveWalletFiles(ContextOf(state).WalletContext()->GetWalletId(), viewName,
                                                account->IsTestnet());
            }
            // Only a lock her own keys see at depth enters her chain record.
            if (verified) {
                claim.Confirm(chain, talk);
            } else {
                claim.Forget(chain);
            }
            HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"status", verified ? "verified" : "failed"}},
                                            actions::kXmrFundVerify, swap);
            AppendSwapLog(swap, verified ? SwapLog::kStepReached : SwapLog::kFailure,
                          XmrEthMoneroWho(state, true) +
                              (verified ? " fund transaction verified" : " fund transaction not verified"));
            SaveAndSignal(state, swap);
            return verified ? state.SetNextState(states::kXxxFundSuccess) : *creator.TurnAliceByWindows(state, false, true);
        });
    };
}

// Alice's sweep of the shared wallet after Bob's claim, and Bob's after Alice's refund.

WorkerCreator::Handler WorkerCreatorXmrEth::XxxRedeemSend() const {
    return [](IState& state) {
        return XmrEthSweepStep(state, "redeem-send", "wallet-redeem-identity", states::kXxxRedeemError,
                               states::kXxxRedeemWaitConfirm);
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxRedeemWaitConfirm() const {
    return [](IState& state) {
        return XmrEthConfirmSweep(state, "redeem-wait-confirm", states::kXxxRedeemError, states::kXxxRedeemSuccess);
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrRefundSend() const {
    return [](IState& state) {
        return XmrEthSweepStep(state, "refund-send", "wallet-refund-identity", states::kXmrRefundError,
                               states::kXmrRefundWaitConfirm);
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrRefundWaitConfirm() const {
    return [](IState& state) {
        return XmrEthConfirmSweep(state, "refund-wait-confirm", states::kXmrRefundError, states::kXmrRefundSuccess);
    };
}

// The Monero amounts, confirmations and the shared address.

WorkerCreatorXmrEth::uint256_t WorkerCreatorXmrEth::GetXmrAmount(IState& state) const {
    const auto coin = GetXmrCoin(state);
    const auto& trade = SwapOf(state).GetTrade();
    if (!coin || !trade) {
        throw std::runtime_error("invalid coin");
    }
    const auto& asset = trade->GetAlphaAsset().coin_uid == coin->coin_uid ? trade->GetAlphaAsset() : trade->GetBetaAsset();
    return coin->coin_value.ToSmallestUnits(asset.total_amount);
}

std::string WorkerCreatorXmrEth::GetSharedMoneroAddress(IState& state) const {
    const CoinSwap& swap = SwapOf(state);
    const nlohmann::json& talk = swap.GetCommunication().data;
    const char* own = XmrEthOwnSection(swap);
    const auto* account = AccountOf(state, GetXmrCoin(state));
    const std::string address = MoneroSwapSteps::SharedAddress(GetJsonString(talk, own, "comm-xmr-pub-spend-key"),
                                                                GetJsonString(talk, own, "comm-xmr-pub-view-key"),
                                                                account != nullptr && account->IsTestnet());
    if (address.empty()) {
        throw std::runtime_error("invalid shared monero keys");
    }
    return address;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
