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

namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;

constexpr int64_t kRefundSendPaceMs = 10'000;
constexpr int64_t kRefundWaitConfirmPaceMs = 30'000;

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
    std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> spend;
    try {
        spend = creator.FindContractSpend(state, false);
    } catch (const std::exception& e) {
        VLOG_ERROR(velkor::log::Main) << "Refund not tried, the contract not followed: " << e.what();
        return false;
    }
    if (spend) {
        if (creator.TakeRedeemSecret(state, *spend, spend->txid)) {
            if (LegTransaction::Read(swap.GetBlockchainState().data, own, LegTransaction::kRefund).txid) {
                DropRecorded(state, own, LegTransaction::kRefund);
            }
            SaveAndSignal(state, SwapOf(state));
            creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kRedeem);
            return creator.SetNextState(state, track.redeem, "Redeeming");
        }
        // Spent without the secret: through the time branch, which only this side's key signs; a
        // refund of an earlier attempt is out.
        AdoptSpend(state, own, LegTransaction::kRefund, *spend);
        LogBroadcast(state, false, from, LegTransaction::kRefund, spend->txid);
        SaveAndSignal(state, SwapOf(state));
        return state.SetNextState(track.wait_confirm);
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
    const auto poll =
        PollRecordedConfirmation(state, *account, own, LegTransaction::kRefund, track.required_confirmations, false);
    if (poll.status != ConfirmationPoll::Status::Confirmed) {
        // Until the refund is mined the counterparty may still redeem with the secret.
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
