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
#include "core/statemachine/swaps/coinswap/v1/MoneroLockSeen.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/XmrBuildParams.h"
#include "core/transaction/XmrBuildResult.h"

#include <QUuid>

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
constexpr int64_t kFundVerifyPaceMs = 300'000;
constexpr int64_t kSweepPaceMs = 10'000;
constexpr int64_t kSweepWaitConfirmPaceMs = 30'000;
constexpr int64_t kWalletTimeoutMs = 60'000;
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
// restored from shortly before Bob's lock.
MoneroSwapSteps::SharedWallet SharedWalletOf(IState& state, MoneroAccount& account, const std::string& name) {
    const CoinSwap& swap = SwapOf(state);
    MoneroSwapSteps::SharedWallet shared;
    shared.name = name;
    shared.password = account.GetSwapWalletPassword(name);
    shared.address = xmrbtc::SharedMoneroAddress(state);
    shared.view_key = Text(swap.GetCommunication().data, OwnSection(state), "comm-xmr-prv-view-key");
    shared.restore_height = MoneroWallet::RestoreHeightFor(
        GetJsonValue(swap.GetBlockchainState().data, "bob", "fund-node-block-height"), account.GetSwapRestoreHeight());
    shared.timeout_ms = kWalletTimeoutMs;
    if (shared.view_key.empty()) {
        throw std::runtime_error("invalid shared view key");
    }
    return shared;
}

// The view-only wallet of the lock check has a name of its own, so the full wallet of a later
// sweep is never mistaken for it.
std::string LockCheckWalletName(const CoinSwap& swap) {
    return QUuid::createUuidV5(QUuid::fromString(QString::fromStdString(swap.GetSwapId())), QStringLiteral("lock-check"))
        .toString(QUuid::WithoutBraces)
        .toStdString();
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
        const std::string name = LockCheckWalletName(SwapOf(state));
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
    const WorkerCreatorXmrBtc creator;
    CoinSwap& swap = SwapOf(state);
    AppendSwapLog(swap, SwapLog::kFailure, "Funds blocking time has expired");
    creator.UpdateSwapProgress(state, roads::kNoSwap, roadpoints::kFinish);
    SaveAndSignal(state, swap);
    return state.SetNextState(states::xmrbtc::kXmrEnd);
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

// One try of sweeping the shared wallet to this side's own Monero address, with the full spend key
// the side completed. Every transaction of the sweep is kept ("<kind>-txid" the first,
// "<kind>-txids" all) before any leaves, and all of them are out before the side moves on to `next`.
bool SweepShared(IState& state, const char* kind, const char* destinationKey, const char* error, const char* next) {
    CoinSwap& swap = SwapOf(state);
    const std::string own = OwnSection(state);
    if (!HelperOf(state).CheckInterval(own, std::string(kind) + "-send", kSweepPaceMs, swap)) {
        return false;
    }
    MoneroAccount* account = xmrbtc::XmrAccount(state);
    velkor::core::monero::MoneroObserver* observer = SwapsObserver(state);
    if (account == nullptr || observer == nullptr) {
        return state.SetNextState(error);
    }
    const velkor::core::WalletId& walletId = ContextOf(state).WalletContext()->GetWalletId();
    if (MoneroWallet::IsWalletLocked(walletId)) {
        return false;
    }
    const nlohmann::json& talk = swap.GetCommunication().data;
    const std::string spendKey = Text(talk, own, "comm-xmr-prv-spend-key");
    const std::string destination = Text(talk, own, destinationKey);
    if (destination.empty()) {
        throw std::runtime_error("invalid sweep destination");
    }
    const MoneroSwapSteps::SharedWallet shared = SharedWalletOf(state, *account, swap.GetSwapId());
    nlohmann::json& chain = swap.GetBlockchainState().data;
    const std::string txidKey = std::string(kind) + "-txid";
    const std::string txidsKey = std::string(kind) + "-txids";
    const std::string metadataKey = std::string("xmr-") + kind + "-sweep-metadata";
    std::vector<MoneroSwapSteps::PreparedSweep> sweep;
    try {
        if (Text(chain, own, txidKey.c_str()).empty()) {
            // Kept before any of it leaves, so a restart publishes this sweep again instead of
            // making another one from a wallet it may already have emptied.
            MoneroWallet wallet(walletId, observer, kWalletThreads);
            sweep = MoneroSwapSteps::PrepareSweep(wallet, shared, spendKey, destination);
            nlohmann::json txids = nlohmann::json::array();
            for (const auto& transaction : sweep) {
                txids.push_back(transaction.txid);
            }
            SetJsonString(chain, own, txidKey, sweep.front().txid);
            SetJsonValue(chain, own, txidsKey, txids);
            swap.SetTransactionData(metadataKey, MoneroSwapSteps::SweepToJson(sweep));
            if (!HelperOf(state).UpdateDatabase(swap)) {
                // Unsaved, none of it may go out.
                chain[own].erase(txidKey);
                chain[own].erase(txidsKey);
                return false;
            }
        } else {
            sweep = MoneroSwapSteps::SweepFromJson(swap.GetTransactionData(metadataKey).value_or(nlohmann::json()),
                                                   Text(chain, own, txidKey.c_str()));
        }
        // Published before: this side's own wallet, which each of them pays, has it.
        std::vector<MoneroSwapSteps::PreparedSweep> unpublished;
        for (const auto& transaction : sweep) {
            if (account->FindTransfer(transaction.txid).get().is_null()) {
                unpublished.push_back(transaction);
            }
        }
        if (!unpublished.empty()) {
            MoneroWallet wallet(walletId, observer, kWalletThreads);
            (void)MoneroSwapSteps::RelaySweep(wallet, shared, spendKey, unpublished);
        }
    } catch (const std::exception& failure) {
        // Not unlocked yet, or the swaps' wallet process busy: the next round tries again. A
        // spend key that does not match the address is refused here every time, and nothing
        // is made from it.
        VLOG_VERBOSE(velkor::log::Main) << "monero/btc-like sweep: " << failure.what();
        return false;
    }
    SetJsonInt64(chain, own, std::string(kind) + "-send-timestamp-ms", SwapClock::NowMs());
    for (const auto& transaction : sweep) {
        xmrbtc::LogStepTxid(state, xmrbtc::SideCoin(state, false, true) + " " + kind + " transaction broadcasted, txid: ",
                            transaction.txid);
    }
    return state.SetNextState(next);
}

// The confirmations of a transfer record of the own Monero wallet: 0 while unconfirmed, or for
// no record.
uint64_t TransferConfirmations(const nlohmann::json& transfer) {
    return transfer.is_object() && transfer.contains("confirmations") && transfer["confirmations"].is_number_unsigned()
               ? transfer["confirmations"].get<uint64_t>()
               : 0;
}

// How deep a transfer of the own Monero wallet is: 0 while the wallet knows it unconfirmed or not
// at all; nothing while the wallet cannot be asked (the caller asks again at its next step).
std::optional<uint64_t> TransferDepth(MoneroAccount& account, const std::string& txid) {
    nlohmann::json transfer;
    try {
        transfer = account.FindTransfer(txid).get();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return TransferConfirmations(transfer);
}

// Bob's main wallet's record of his lock `txid` (null JSON when it knows no such transaction);
// nothing, logged, while the wallet cannot be asked.
std::optional<nlohmann::json> LockRecord(MoneroAccount& account, const std::string& txid) {
    try {
        return account.FindTransfer(txid).get();
    } catch (const std::exception& error) {
        VLOG_ERROR(velkor::log::Main) << "monero/btc-like xmr fund-tx lookup: " << error.what();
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
    const LockSeen seen = MoneroLockSeen(state, account, txid, kWalletTimeoutMs);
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

// One look at the sweep, which pays this side's own wallet: once every transaction of it is deep
// enough there, the shared wallet's files go.
bool WaitSweepConfirmed(IState& state, const char* kind, const char* error, const char* next) {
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
    for (const std::string& txid : SweepTxids(chain, own, kind)) {
        const std::optional<uint64_t> depth = TransferDepth(*account, txid);
        if (!depth) {
            return false;
        }
        confirmations = std::min(*depth, confirmations.value_or(*depth));
    }
    const int64_t required = std::string(kind) == "redeem" ? xmrbtc::RedeemConfirmations(state, true)
                                                           : xmrbtc::RefundConfirmations(state, true);
    if (!confirmations || *confirmations < static_cast<uint64_t>(required)) {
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

IState::Handler SweepConfirming(const char* kind, const char* error, const char* next) {
    return [=](IState& state) { return OrGoTo(state, error, [&] { return WaitSweepConfirmed(state, kind, error, next); }); };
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
            std::optional<nlohmann::json> known = xmrbtcmonero::LockRecord(*account, txid);
            if (!known) {
                return false;
            }
            if (known->is_null() && JsonHasKey(chain, "bob", "fund-relay-failed-ms") && creator.IsFundTimeoutExpired(state)) {
                // The window is over and a relay of the lock failed before: it is not tried again,
                // but the failure alone does not tell that nothing went out, since the node can take
                // a lock while the wallet's answer is late or lost. Only a lock that is out nowhere
                // ends the swap with nothing locked; one that is out goes on to the steps that watch
                // it.
                switch (MoneroLockSeen(state, *account, txid, xmrbtcmonero::kWalletTimeoutMs)) {
                case LockSeen::Unsure:
                    return false;
                case LockSeen::NotOut:
                    xmrbtcmonero::DropUnsentLock(swap, txid);
                    return xmrbtcmonero::GiveUpFunding(state);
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
                    known = xmrbtcmonero::LockRecord(*account, txid);
                    if (!known || known->is_null()) {
                        return false;
                    }
                }
            }
            SetJsonInt64(chain, "bob", "fund-send-timestamp-ms", SwapClock::NowMs());
            xmrbtc::LogStepTxid(state, xmrbtc::SideCoin(state, false, true) + " fund transaction broadcasted, txid: ", txid);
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
            const std::optional<nlohmann::json> transfer = xmrbtcmonero::LockRecord(*account, txid);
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
            if (WorkerCreatorXmrBtc().IsLocktime1Expired(state)) {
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
            if (WorkerCreatorXmrBtc().IsLocktime1Expired(state)) {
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
            const std::string name = xmrbtcmonero::LockCheckWalletName(swap);
            const MoneroSwapSteps::SharedWallet shared = xmrbtcmonero::SharedWalletOf(state, *account, name);
            const std::string txid = xmrbtcmonero::Text(swap.GetBlockchainState().data, "bob", "fund-txid");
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
    return xmrbtcmonero::SweepConfirming("redeem", states::xmrbtc::kBtcRedeemError, states::xmrbtc::kBtcRedeemSuccess);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundSend() const {
    return xmrbtcmonero::Sweeping("refund", "wallet-refund-identity", states::xmrbtc::kXmrRefundError,
                                  states::xmrbtc::kXmrRefundWaitConfirm);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundWaitConfirm() const {
    return xmrbtcmonero::SweepConfirming("refund", states::xmrbtc::kXmrRefundError, states::xmrbtc::kXmrRefundSuccess);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
