#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"

#include "app/config/Confirmations.h"
#include "core/coins/Coin.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/BtcHtlcFunding.h"
#include "core/statemachine/swaps/coinswap/v1/BtcHtlcRefund.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapLog.h"

// The steps of the two tracks of the BTC-like/Ethereum swap. Each track's phases (fund, redeem,
// refund) end in their own error state, which names the phase and the coin it moves.
//
// The BTC-like track's funding, the wait for the verdict on it and its refund after the lock time
// are here, but its entry stays shut (see BtcFund). The other steps that move coins are not part
// of this program yet. A swap that reaches one of them is not continued on a step that would have
// to lock, redeem or refund coins without it: it says so in its log and goes to that step's error
// state, and so through the error mode to its end. Each track stops at its first step, before
// this side has locked anything.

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

// The BTC-like coin is locked in the same hash-time-locked script as in the BTC/ORV swap, funded
// and refunded by the same steps; this pair names its own states and notices, and its own time to
// give up funding.

namespace {

bool GiveUpFunding(IState& state) {
    AppendSwapLog(SwapOf(state), SwapLog::kFailure, "Funds blocking time has expired");
    WorkerCreatorBtcEth().UpdateSwapProgress(state, roads::kNoSwap, roadpoints::kFinish);
    SaveAndSignal(state, SwapOf(state));
    return state.SetNextState(states::kBtcEnd);
}

btcbtc::HtlcFundTrack BtcFundTrack() {
    btcbtc::HtlcFundTrack track;
    track.wait_confirm = states::kBtcFundWaitConfirm;
    track.wait_verify = states::kBtcFundWaitVerify;
    track.error = states::kBtcFundError;
    track.notice_action = actions::kBtcFundSend;
    track.verdict_action = actions::kBtcFundVerify;
    track.alice_verified = states::kBtcFundWait;
    track.bob_verified = states::kBtcFundSuccess;
    track.refund = states::kBtcRefund;
    track.too_late = [](IState& s) {
        return WorkerCreatorBtcEth().IsFundTimeoutExpired(s, static_cast<int32_t>(btcbtc::RoleOf(s)));
    };
    track.give_up = GiveUpFunding;
    track.own_lock_passed = [](IState& s) {
        return WorkerCreatorBtcEth().IsLocktimeExpired(s, static_cast<int32_t>(btcbtc::RoleOf(s)));
    };
    track.second_lock_seconds = [](IState& s) -> int64_t { return WorkerCreatorBtcEth().GetLocktime2(s); };
    track.required_confirmations = [](IState& s) -> int64_t { return WorkerCreatorBtcEth().GetBtcMinConfirmations(s).fund; };
    return track;
}

btcbtc::HtlcRefundTrack BtcRefundTrack(IState& state) {
    btcbtc::HtlcRefundTrack track;
    track.wait_confirm = states::kBtcRefundWaitConfirm;
    track.success = states::kBtcRefundSuccess;
    track.error = states::kBtcRefundError;
    // The counterparty took the script with the secret: this side redeems its contract with it.
    track.redeem = states::kBtcRedeem;
    track.required_confirmations = WorkerCreatorBtcEth().GetBtcMinConfirmations(state).refund;
    return track;
}

}  // namespace

// Funding stays shut while the counterparty's Ethereum-side steps (its check of this funding, its
// own contract) are not in this program: a funded script would only hold the coins until its
// refund. Past this gate the track runs as below.
WorkerCreator::Handler WorkerCreatorBtcEth::BtcFund() const {
    return NotInThisProgram(states::kBtcFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kBtcFundError, [&] { return btcbtc::SendHtlcFund(state, BtcFundTrack()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kBtcFundError,
                      [&] { return btcbtc::WaitHtlcFundConfirm(state, BtcFundTrack()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundWaitVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kBtcFundError,
                      [&] { return btcbtc::WaitHtlcFundVerdict(state, BtcFundTrack()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundSuccess() const {
    return [](IState& state) {
        const WorkerCreatorBtcEth creator;
        btcbtc::LogTrackEnd(state, creator.GetBtcCoin(state), "funding", false);
        creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kRedeem);
        return creator.SetNextState(state, states::kBtcRedeem, "Redeeming");
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRefund() const {
    return [](IState& state) { return state.SetNextState(states::kBtcRefundSend); };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRefundSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kBtcRefundError,
                      [&] { return btcbtc::SendHtlcRefund(state, BtcRefundTrack(state)); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRefundWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kBtcRefundError,
                      [&] { return btcbtc::WaitHtlcRefundConfirm(state, BtcRefundTrack(state)); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRefundSuccess() const {
    return [](IState& state) {
        const WorkerCreatorBtcEth creator;
        creator.UpdateSwapProgress(state, roads::kRefund, roadpoints::kFinish);
        btcbtc::LogTrackEnd(state, creator.GetBtcCoin(state), "refunding", false);
        return state.SetNextState(states::kBtcEnd);
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundWait() const {
    return NotInThisProgram(states::kBtcFundError);
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundVerify() const {
    return NotInThisProgram(states::kBtcFundError);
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
