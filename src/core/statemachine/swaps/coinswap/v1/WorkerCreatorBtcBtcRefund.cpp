/*
 * Runs the refund half of the swap as state handlers: send, wait for confirmation, then a success
 * or error end. The sending and waiting are done by shared btcbtc functions, which learn this
 * pair's states and confirmation count from a RefundTrack built on each call. The handlers keep
 * nothing between calls except what is in the state's swap.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"

#include "app/utils/Log.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/coins/Coin.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/BtcHtlcRefund.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"

#include <nlohmann/json.hpp>

// Refund: a side whose lock time has passed takes its own contract back.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

// The refund track of this pair, in the terms of the HTLC refund every BTC-like funder shares.
btcbtc::HtlcRefundTrack RefundTrack(IState& state) {
    const WorkerCreatorBtcBtc creator;
    btcbtc::HtlcRefundTrack track;
    track.wait_confirm = states::kXxxRefundWaitConfirm;
    track.success = states::kXxxRefundSuccess;
    track.error = states::kXxxRefundError;
    // The one state here outside the refund: it leads to XxxRedeem, which picks the redeem step by
    // role.
    track.redeem = states::kXxxRedeem;
    // The refund is mined on the chain of the coin given, so that coin's refund count applies, not
    // the received coin's.
    track.required_confirmations = creator.GetCoinConfirmations(state, creator.GetFromCoin(state)).refund;
    return track;
}

}  // namespace

// ProcessErrorState runs the send state directly, so a step added here would not take effect on
// that path.
WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefund() const {
    return [](IState& state) { return state.SetNextState(states::kXxxRefundSend); };
}

// The track is built inside the callback, so a failure while reading the confirmation count also
// leads to the refund error state.
WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefundSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRefundError, [&] { return btcbtc::SendHtlcRefund(state, RefundTrack(state)); });
    };
}

// ProcessErrorState runs this again while a refund txid is recorded without confirmations.
WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefundWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRefundError,
                      [&] { return btcbtc::WaitHtlcRefundConfirm(state, RefundTrack(state)); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefundSuccess() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        creator.UpdateSwapProgress(state, roads::kRefund, roadpoints::kFinish);
        // Names the coin given, where the redeem track names the coin received.
        btcbtc::LogTrackEnd(state, creator.GetFromCoin(state), "refunding", false);
        return state.SetNextState(states::kXxxEnd);
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefundError() const {
    return [](IState& state) {
        btcbtc::LogTrackEnd(state, WorkerCreatorBtcBtc().GetFromCoin(state), "refunding", true);
        return state.SetNextState(states::kSetErrorState);
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
