/*
 * Supplies the handlers that open and close the swap and passes the shared ones through from
 * WorkerCreatorCommon. A temporary common creator is made for each call, which is enough because
 * creators hold no data. Three handlers add something of this pair: one records the Monero height
 * before the common step runs, one sends each role to its own branch, and one signals the outcome
 * before the keys are released.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapLog.h"

// The opening and the end of the swap, the handlers every pair shares and the setup steps.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapLog;

bool WorkerCreatorXmrBtc::IsStartTimeoutExpired(IState& state) const {
    return WorkerCreatorCommon().IsStartTimeoutExpired(state);
}

// The status goes on as given, absent or not, so what a missing status means is decided in the
// common creator alone.
bool WorkerCreatorXmrBtc::SetNextState(IState& state, const std::string& name,
                                       const std::optional<std::string>& status) const {
    return WorkerCreatorCommon().SetNextState(state, name, status);
}

std::string WorkerCreatorXmrBtc::GetTradeSideName(IState& state, bool counterparty) const {
    return WorkerCreatorCommon().GetTradeSideName(state, counterparty);
}

// The handlers every pair's machine runs live with the common ones.

WorkerCreator::Handler WorkerCreatorXmrBtc::SetErrorState() const {
    return WorkerCreatorCommon().SetErrorState();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetFinishedState() const {
    return WorkerCreatorCommon().SetFinishedState();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::WaitSendMessages() const {
    return WorkerCreatorCommon().WaitSendMessages();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::Restore() const {
    return WorkerCreatorCommon().Restore();
}

// Serves the state that EndSwap moves to, after an error as well as after a normal finish.
WorkerCreator::Handler WorkerCreatorXmrBtc::SwapKeysFree() const {
    return WorkerCreatorCommon().SwapKeysFree();
}

// Both Monero pairs pass here before the keys of the shared address are exchanged: the Monero
// height read here bounds where a peer's lock can be, whatever height the peer names later.
WorkerCreator::Handler WorkerCreatorXmrBtc::CheckBalanceSuccess() const {
    // The common handler is fetched once, when this handler is made, and kept by value in the
    // lambda, since the creator it came from is gone after this statement.
    return [next = WorkerCreatorCommon().CheckBalanceSuccess()](IState& state) {
        // Must come before the common handler, which may move the machine on; run afterwards, the
        // height could be read too late to serve as a bound.
        xmrbtc::KeepSetupXmrHeight(state);
        return next(state);
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::CheckBalanceError() const {
    return WorkerCreatorCommon().CheckBalanceError();
}

// This and the setup handlers below are the common ones themselves, not wrappers, so a change made
// there also alters this pair's machine.
WorkerCreator::Handler WorkerCreatorXmrBtc::SetupSwap() const {
    return WorkerCreatorCommon().SetupSwap();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupSwapSuccess() const {
    return WorkerCreatorCommon().SetupSwapSuccess();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupSwapError() const {
    return WorkerCreatorCommon().SetupSwapError();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupCommunicationData() const {
    return WorkerCreatorCommon().SetupCommunicationData();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupCommunicationDataSuccess() const {
    return WorkerCreatorCommon().SetupCommunicationDataSuccess();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupCommunicationDataError() const {
    return WorkerCreatorCommon().SetupCommunicationDataError();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::CommunicationDataWaitApprove() const {
    return WorkerCreatorCommon().CommunicationDataWaitApprove();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::CommunicationDataWaitAccept() const {
    return WorkerCreatorCommon().CommunicationDataWaitAccept();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::StartSwap() const {
    return [](IState& state) {
        xmrbtc::SignalSideAction(state, "-started");
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kStepReached, "Start swap");
        // Saved before the move, so the log entry is on record before either branch begins.
        SaveAndSignal(state, swap);
        // Here the two sides part: Alice enters the "btc-" states and any other role the "xmr-"
        // states. A wrong role would therefore run the other side's steps.
        return state.SetNextState(swap.GetRole() == Role::Alice ? states::xmrbtc::kBtcStart : states::xmrbtc::kXmrStart);
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::EndSwap() const {
    return [](IState& state) {
        // Error mode only selects the suffix of the signal: a swap in error mode gives "-error",
        // any other "-finished". Both then take the same move, so the keys are released whatever
        // the outcome.
        xmrbtc::SignalSideAction(state, SwapOf(state).IsErrorMode() ? "-error" : "-finished");
        return state.SetNextState(states::kSwapKeysFree);
    };
}


}  // namespace velkor::core::statemachine::swaps::coinswap::v1
