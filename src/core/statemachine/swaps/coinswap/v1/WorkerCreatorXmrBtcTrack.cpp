/*
 * Builds the handlers that drive both sides' tracks of the Monero/BTC-like swap from one state to
 * the next. Plain transitions go through MoveOn, failures through EndTrackInError with a word for
 * the failed step, and finished steps through Completed, which records progress before it moves
 * on. Each method only returns a handler; nothing happens until the state machine runs it with a
 * state. Alice's and Bob's tracks mirror each other, but the coin reported depends on the step:
 * Alice redeems the Monero, Bob the BTC-like coin.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapLog.h"

// The two sides' tracks: Alice's "btc-" states and Bob's "xmr-" states.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using xmrbtc::EndTrackInError;
using xmrbtc::MoveOn;

namespace {

// A step of a track reached: "<code> <what> completed" of the Monero's or the BTC-like coin, the
// road map's point, saved; then `next`, with the status text when given.
IState::Handler Completed(bool monero, const char* what, const char* road, const char* point, const char* next,
                          std::optional<const char*> status = std::nullopt) {
    // Captures by value, but the `const char*` arguments are copied as pointers only. They must
    // outlive the handler, so pass literals or constants, not the `c_str()` of a temporary.
    return [=](IState& state) {
        const WorkerCreatorXmrBtc creator;
        AppendSwapLog(SwapOf(state), velkor::core::swaps::coinswap::SwapLog::kStepReached,
                      xmrbtc::CoinCode(state, monero) + " " + what + " completed");
        // The road point is set and saved before the next state is chosen, so a stored swap
        // already shows the step as done when its follow-up state begins.
        creator.UpdateSwapProgress(state, road, point);
        SaveAndSignal(state, SwapOf(state));
        return status ? creator.SetNextState(state, next, std::string(*status)) : state.SetNextState(next);
    };
}

}  // namespace

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcStart() const {
    return MoveOn(states::xmrbtc::kBtcInitTxSend, "Prepare transactions");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcEnd() const {
    return MoveOn(states::kEndSwap);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrStart() const {
    return MoveOn(states::xmrbtc::kXmrInitTxWait, "Prepare transactions");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrEnd() const {
    return MoveOn(states::kEndSwap);
}

// Unlike the other success handlers with a follow-up step, this one logs and records no road
// point; it only leads on to the scan for the refund.
WorkerCreator::Handler WorkerCreatorXmrBtc::XmrCancelSuccess() const {
    return MoveOn(states::xmrbtc::kXmrRefundScan, "Refunding");
}

// A failure this early goes to the balance check instead of EndTrackInError, on both sides.
WorkerCreator::Handler WorkerCreatorXmrBtc::BtcInitTxError() const {
    return CheckBalanceError();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrInitTxError() const {
    return CheckBalanceError();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcFundError() const {
    return EndTrackInError("funding");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcSecretError() const {
    return EndTrackInError("the secret exchange");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrSecretError() const {
    return EndTrackInError("the secret exchange");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRedeemError() const {
    return EndTrackInError("redeeming");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcCancelError() const {
    return EndTrackInError("canceling");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrCancelError() const {
    return EndTrackInError("canceling");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRefundError() const {
    return EndTrackInError("refunding");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrFundError() const {
    return EndTrackInError("funding");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRedeemError() const {
    return EndTrackInError("redeeming");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundError() const {
    return EndTrackInError("refunding");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrPunishError() const {
    return EndTrackInError("punishing");
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrFundSuccess() const {
    return Completed(true, "funding", roads::kRedeem, roadpoints::kSecret, states::xmrbtc::kXmrSecretWait, "Secret exchange");
}

// `true` although this is a "btc-" state: the flag names the coin that was redeemed, not the
// track.
WorkerCreator::Handler WorkerCreatorXmrBtc::BtcRedeemSuccess() const {
    return Completed(true, "redeeming", roads::kRedeem, roadpoints::kFinish, states::xmrbtc::kBtcEnd);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRedeemSuccess() const {
    return Completed(false, "redeeming", roads::kRedeem, roadpoints::kFinish, states::xmrbtc::kXmrEnd);
}

WorkerCreator::Handler WorkerCreatorXmrBtc::XmrRefundSuccess() const {
    return Completed(true, "refunding", roads::kRefund, roadpoints::kFinish, states::xmrbtc::kXmrEnd);
}

// Punishing takes the BTC-like coin, hence `false`, while Bob's refund above reports the Monero.
WorkerCreator::Handler WorkerCreatorXmrBtc::XmrPunishSuccess() const {
    return Completed(false, "punishing", roads::kPunish, roadpoints::kFinish, states::xmrbtc::kXmrEnd);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
