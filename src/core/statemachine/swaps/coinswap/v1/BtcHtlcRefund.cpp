#include "core/statemachine/swaps/coinswap/v1/BtcHtlcRefund.h"

#include "app/utils/Log.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/coins/Coin.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>

namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;

constexpr int64_t kRefundSendPaceMs = 10'000;
constexpr int64_t kRefundWaitConfirmPaceMs = 30'000;

// Who spent this side's script, as far as the refund is concerned.
enum class ScriptSpend { None, Redeem, Refund };

// Whether `txid` is a version of the recorded transaction that a fee bump replaced.
bool WasReplaced(const LegTransaction& recorded, const std::string& txid) {
    const nlohmann::json replaced = recorded.replaced.value_or(nlohmann::json());
    const auto names = [&](const nlohmann::json& entry) {
        return entry.is_object() && entry.value("txid", nlohmann::json()) == txid;
    };
    return replaced.is_array() && std::any_of(replaced.begin(), replaced.end(), names);
}

// Follows the spend of this side's contract outpoint through the script's own history on its
// chain, confirmed or still in the mempool. A spend that shows the secret is the counterparty's
// redeem: the secret and the redeem are recorded and this side's refund, which can never confirm
// now, is forgotten, all saved before the caller acts on it. A spend without the secret went
// through the time branch, which only this side's key signs: a refund of this side. One the record
// does not know (an earlier attempt) becomes the recorded one; the recorded one, or a version a
// fee bump replaced, is left to the confirmation poll. Nothing when the chain cannot be asked
// (logged): the caller then acts on nothing and looks again on its next round.
std::optional<ScriptSpend> FollowOwnScript(IState& state, const std::string& own) {
    const WorkerCreatorBtcBtc creator;
    std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> spend;
    try {
        spend = creator.FindContractSpend(state, false);
    } catch (const std::exception& e) {
        VLOG_ERROR(velkor::log::Main) << "The own contract not followed: " << e.what();
        return std::nullopt;
    }
    if (!spend) {
        return ScriptSpend::None;
    }
    nlohmann::json& chain = SwapOf(state).GetBlockchainState().data;
    if (creator.TakeRedeemSecret(state, *spend, spend->txid)) {
        if (LegTransaction::Read(chain, own, LegTransaction::kRefund).txid) {
            DropRecorded(state, own, LegTransaction::kRefund);
        }
        SaveAndSignal(state, SwapOf(state));
        return ScriptSpend::Redeem;
    }
    const LegTransaction recorded = LegTransaction::Read(chain, own, LegTransaction::kRefund);
    const bool current = recorded.txid == spend->txid;
    if (current ? recorded.IsPending() : !WasReplaced(recorded, spend->txid)) {
        AdoptSpend(state, own, LegTransaction::kRefund, *spend);
        LogBroadcast(state, false, creator.GetFromCoin(state), LegTransaction::kRefund, spend->txid);
        SaveAndSignal(state, SwapOf(state));
    }
    return ScriptSpend::Refund;
}

// The counterparty's redeem of this side's script showed the secret: its contract is redeemed
// with it.
bool TurnToRedeem(IState& state, const HtlcRefundTrack& track) {
    const WorkerCreatorBtcBtc creator;
    creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kRedeem);
    return creator.SetNextState(state, track.redeem, "Redeeming");
}

}  // namespace

bool SendHtlcRefund(IState& state, const HtlcRefundTrack& track) {
    // The refunder funded the script with its coin given.
    const WorkerCreatorBtcBtc creator;
    CoinSwap& swap = SwapOf(state);
    const std::string own = creator.GetSwapRoleName(state, false);
    if (!HelperOf(state).CheckInterval(own, "refund-send", kRefundSendPaceMs, swap)) {
        return false;
    }
    const auto from = creator.GetFromCoin(state);
    auto* account = AccountOf(state, from);
    if (account == nullptr) {
        return state.SetNextState(track.error);
    }
    // Before a refund is tried, the chain is asked who spent the contract: after a long time
    // offline the counterparty's redeem may be there, and its secret takes the other contract. A
    // node's refusal text alone cannot tell a spent contract from a passing fault, and its wording
    // differs from node to node.
    const auto spend = FollowOwnScript(state, own);
    if (!spend) {
        return false;
    }
    switch (*spend) {
    case ScriptSpend::Redeem:
        return TurnToRedeem(state, track);
    case ScriptSpend::Refund:
        return state.SetNextState(track.wait_confirm);
    case ScriptSpend::None:
        break;
    }
    // The chain holds the refund's lock time against its median time past, which runs about an
    // hour behind the clock on the main network (and stands still while no block comes): until
    // that has passed the lock no refund is built or sent, whatever the local clock says, and the
    // step looks again at its pace (the spend of the script is followed above meanwhile). A road
    // taken after a refused fund comes here before the lock as well.
    const nlohmann::json& chain = swap.GetBlockchainState().data;
    const int64_t lock = GetJsonUInt32(swap.GetCommunication().data, own, "locktime-expiration");
    if (!LegTransaction::Read(chain, own, LegTransaction::kRefund).txid) {
        const auto passed = ChainMedianTimePast(*account);
        if (!passed || *passed <= lock) {
            return false;
        }
    }
    const auto attempt = SendContractSpend(state, *account, own, LegTransaction::kRefund, "refund-tx");
    if (attempt.status == SpendAttempt::Status::NoParameters) {
        return state.SetNextState(track.error);
    }
    const SendOutcome& outcome = attempt.outcome;
    if (attempt.status == SpendAttempt::Status::NotSent || !outcome.sent) {
        // Too early for the lock time, a server fault, or the contract spent meanwhile: the next
        // round asks the chain again before anything is sent.
        return false;
    }
    LogBroadcast(state, false, from, LegTransaction::kRefund, outcome.txid);
    SaveAndSignal(state, SwapOf(state));
    return state.SetNextState(track.wait_confirm);
}

bool WaitHtlcRefundConfirm(IState& state, const HtlcRefundTrack& track) {
    const WorkerCreatorBtcBtc creator;
    CoinSwap& swap = SwapOf(state);
    const std::string own = creator.GetSwapRoleName(state, false);
    if (!HelperOf(state).CheckInterval(own, "refund-wait-confirm", kRefundWaitConfirmPaceMs, swap)) {
        return false;
    }
    const auto from = creator.GetFromCoin(state);
    auto* account = AccountOf(state, from);
    if (account == nullptr) {
        return state.SetNextState(track.error);
    }
    // Until the refund is mined the counterparty may still redeem with the secret, and its redeem
    // signals replacement as the refund does: paying more, it takes the refund's place in the
    // mempool, or a block takes it instead. So the spend of the contract outpoint is followed before
    // the recorded refund is looked at, sent again or lifted: once a redeem has spent it, no refund
    // leaves this side again, and the secret it shows takes the counterparty's contract.
    const auto spend = FollowOwnScript(state, own);
    if (!spend) {
        return false;
    }
    if (*spend == ScriptSpend::Redeem) {
        return TurnToRedeem(state, track);
    }
    const auto poll = PollRecordedConfirmation(state, *account, own, LegTransaction::kRefund,
                                               track.required_confirmations, false);
    if (poll.status != ConfirmationPoll::Status::Confirmed) {
        if (poll.known) {
            BumpFeeIfStuck(state, *account, own, LegTransaction::kRefund, "refund-tx");
        }
        return false;
    }
    LogConfirmed(state, from, LegTransaction::kRefund, poll.confirmations);
    SaveAndSignal(state, SwapOf(state));
    return state.SetNextState(track.success);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc
