#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorEthEth.h"

#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapLog.h"

#include <nlohmann/json.hpp>

// The contracts on the chains: deployment, funding and its verification, redeem, refund, and the
// error processing that finishes what this side has under way on a chain.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapLog;

namespace {

// This version does not lock coins in an Ethereum/Ethereum swap yet: a swap that reaches the
// contracts ends in its error state before anything is sent, so nothing can be left locked.
bool EthEthTrackUnavailable(IState& state, const char* error) {
    CoinSwap& swap = SwapOf(state);
    AppendSwapLog(swap, SwapLog::kFailure, "Ethereum/Ethereum contracts are not available in this version");
    SaveAndSignal(state, swap);
    return state.SetNextState(error);
}

}  // namespace

WorkerCreator::Handler WorkerCreatorEthEth::XxxFund() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxFundError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxDeploySend() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxFundError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxDeployWaitConfirm() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxFundError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundSend() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxFundError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundWaitConfirm() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxFundError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundWaitVerify() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxFundError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundWait() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxFundError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundVerify() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxFundError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeem() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxRedeemError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemScan() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxRedeemError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemWait() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxRedeemError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemSend() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxRedeemError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemWaitConfirm() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxRedeemError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefund() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxRefundError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefundSend() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxRefundError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefundWaitConfirm() const {
    return [](IState& state) { return EthEthTrackUnavailable(state, states::kXxxRefundError); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundSuccess() const {
    return [](IState& state) { return state.SetNextState(states::kXxxRedeem); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemSuccess() const {
    return [](IState& state) { return state.SetNextState(states::kXxxEnd); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefundSuccess() const {
    return [](IState& state) { return state.SetNextState(states::kXxxEnd); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxFundError() const {
    return [](IState& state) { return state.SetNextState(states::kSetErrorState); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRedeemError() const {
    return [](IState& state) { return state.SetNextState(states::kSetErrorState); };
}

WorkerCreator::Handler WorkerCreatorEthEth::XxxRefundError() const {
    return [](IState& state) { return state.SetNextState(states::kSetErrorState); };
}

WorkerCreator::Handler WorkerCreatorEthEth::ProcessErrorState() const {
    return [](IState& state) {
        // Nothing of this side is on a chain yet: the keys can go.
        return state.SetNextState(states::kSwapKeysFree);
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
