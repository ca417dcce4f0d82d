#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"

#include "core/coins/Coin.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapLog.h"

// The steps of the two tracks of the BTC-like/Ethereum swap. Each track's phases (fund, redeem,
// refund) end in their own error state, which names the phase and the coin it moves.
//
// The steps that move coins are not part of this program yet. A swap that reaches one of them is
// not continued on a step that would have to lock, redeem or refund coins without it: it says so
// in its log and goes to that step's error state, and so through the error mode to its end. The
// first of them is each track's funding step, so this side has locked nothing when it ends.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapLog;

namespace {

using CoinOf = std::shared_ptr<velkor::core::coins::Coin> (WorkerCreatorBtcEth::*)(IState&) const;

WorkerCreator::Handler PhaseError(CoinOf coin, const char* phase) {
    return [coin, phase](IState& state) {
        btcbtc::LogTrackEnd(state, (WorkerCreatorBtcEth().*coin)(state), phase, true);
        return state.SetNextState(states::kSetErrorState);
    };
}

WorkerCreator::Handler NotInThisProgram(const char* errorState) {
    return [errorState](IState& state) {
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kFailure, "This program cannot run the swap step " + state.GetName());
        SaveAndSignal(state, swap);
        return state.SetNextState(errorState);
    };
}

}  // namespace

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundError() const {
    return PhaseError(&WorkerCreatorBtcEth::GetBtcCoin, "funding");
}

// The BTC-like side redeems the Ethereum-side coin and refunds its BTC-like one.
WorkerCreator::Handler WorkerCreatorBtcEth::BtcRedeemError() const {
    return PhaseError(&WorkerCreatorBtcEth::GetXxxCoin, "redeeming");
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRefundError() const {
    return PhaseError(&WorkerCreatorBtcEth::GetBtcCoin, "refunding");
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFundError() const {
    return PhaseError(&WorkerCreatorBtcEth::GetXxxCoin, "funding");
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRedeemError() const {
    return PhaseError(&WorkerCreatorBtcEth::GetBtcCoin, "redeeming");
}

// The refund of this track returns the Ethereum-side coin, which its log names.
WorkerCreator::Handler WorkerCreatorBtcEth::XxxRefundError() const {
    return PhaseError(&WorkerCreatorBtcEth::GetXxxCoin, "refunding");
}

// The BTC-like track.

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFund() const {
    return NotInThisProgram(states::kBtcFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundSend() const {
    return NotInThisProgram(states::kBtcFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundWaitConfirm() const {
    return NotInThisProgram(states::kBtcFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundWaitVerify() const {
    return NotInThisProgram(states::kBtcFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundWait() const {
    return NotInThisProgram(states::kBtcFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundVerify() const {
    return NotInThisProgram(states::kBtcFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundSuccess() const {
    return NotInThisProgram(states::kBtcRedeem);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRedeem() const {
    return NotInThisProgram(states::kBtcRedeemError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRedeemScan() const {
    return NotInThisProgram(states::kBtcRedeemError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRedeemWait() const {
    return NotInThisProgram(states::kBtcRedeemError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRedeemSend() const {
    return NotInThisProgram(states::kBtcRedeemError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRedeemWaitConfirm() const {
    return NotInThisProgram(states::kBtcRedeemError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRedeemSuccess() const {
    return NotInThisProgram(states::kBtcEnd);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRefund() const {
    return NotInThisProgram(states::kBtcRefundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRefundSend() const {
    return NotInThisProgram(states::kBtcRefundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRefundWaitConfirm() const {
    return NotInThisProgram(states::kBtcRefundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRefundSuccess() const {
    return NotInThisProgram(states::kBtcEnd);
}

// The Ethereum-side track.

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFund() const {
    return NotInThisProgram(states::kXxxFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxDeploySend() const {
    return NotInThisProgram(states::kXxxFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxDeployWaitConfirm() const {
    return NotInThisProgram(states::kXxxFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFundSend() const {
    return NotInThisProgram(states::kXxxFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFundWaitConfirm() const {
    return NotInThisProgram(states::kXxxFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFundWaitVerify() const {
    return NotInThisProgram(states::kXxxFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFundWait() const {
    return NotInThisProgram(states::kXxxFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFundVerify() const {
    return NotInThisProgram(states::kXxxFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFundSuccess() const {
    return NotInThisProgram(states::kXxxRedeem);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRedeem() const {
    return NotInThisProgram(states::kXxxRedeemError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRedeemScan() const {
    return NotInThisProgram(states::kXxxRedeemError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRedeemWait() const {
    return NotInThisProgram(states::kXxxRedeemError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRedeemSend() const {
    return NotInThisProgram(states::kXxxRedeemError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRedeemWaitConfirm() const {
    return NotInThisProgram(states::kXxxRedeemError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRedeemSuccess() const {
    return NotInThisProgram(states::kXxxEnd);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRefund() const {
    return NotInThisProgram(states::kXxxRefundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRefundSend() const {
    return NotInThisProgram(states::kXxxRefundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRefundWaitConfirm() const {
    return NotInThisProgram(states::kXxxRefundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRefundSuccess() const {
    return NotInThisProgram(states::kXxxEnd);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
