#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"

#include "app/config/Confirmations.h"
#include "app/config/SwapTimings.h"
#include "core/coins/Coin.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/BtcHtlcFunding.h"
#include "core/statemachine/swaps/coinswap/v1/BtcHtlcRedeem.h"
#include "core/statemachine/swaps/coinswap/v1/BtcHtlcRefund.h"
#include "core/statemachine/swaps/coinswap/v1/BtcHtlcTheirFund.h"
#include "core/statemachine/swaps/coinswap/v1/EthContractSteps.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorEthEth.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>

// The steps of the two tracks of the BTC-like/Ethereum swap. Each track's phases (fund, redeem,
// refund) end in their own error state, which names the phase and the coin it moves.
//
// The side that gives the BTC-like coin locks it in the hash-time-locked script every BTC-like
// pair uses, checks the counterparty's swap contract on its Ethereum chain and redeems it; the
// side that gives the Ethereum-side coin locks it in the swap contract every Ethereum-side pair
// uses, checks the counterparty's script and redeems it. Both take the steps those pairs share and
// give them this pair's state names, notices and lock times.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

namespace {

using CoinOf = std::shared_ptr<velkor::core::coins::Coin> (WorkerCreatorBtcEth::*)(IState&) const;

WorkerCreator::Handler PhaseError(CoinOf coin, const char* phase) {
    return [coin, phase](IState& state) {
        btcbtc::LogTrackEnd(state, (WorkerCreatorBtcEth().*coin)(state), phase, true);
        return state.SetNextState(states::kSetErrorState);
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

bool TurnToBtcRefund(IState& state) {
    const WorkerCreatorBtcEth creator;
    creator.UpdateSwapProgress(state, roads::kRefund, roadpoints::kRefund);
    return creator.SetNextState(state, states::kBtcRefund, "Refunding");
}

bool LockPassed(IState& state, Role role) {
    return WorkerCreatorBtcEth().IsLocktimeExpired(state, static_cast<int32_t>(role));
}

bool TooLateToFund(IState& state, Role role) {
    return WorkerCreatorBtcEth().IsFundTimeoutExpired(state, static_cast<int32_t>(role));
}

// Alice's check of Bob's lock before she relies on his contract: it ends well before hers, so
// that once she shows the secret he still has time to take her coins with it, and it has at
// least half of Bob's lock length left, so that her redeem can be mined before he may refund.
bool BobsLockIsSound(IState& state) {
    const velkor::config::SwapTimings timings = WorkerCreatorBtcEth().GetTimings(state);
    const nlohmann::json& communication = SwapOf(state).GetCommunication().data;
    const int64_t alice = GetJsonUInt32(communication, "alice", "locktime-expiration");
    const int64_t bob = GetJsonUInt32(communication, "bob", "locktime-expiration");
    const int64_t gap = static_cast<int64_t>(timings.btc_eth_locktime_1) - static_cast<int64_t>(timings.btc_eth_fund_timeout) -
                        static_cast<int64_t>(timings.btc_eth_locktime_2);
    const int64_t left = bob - SwapClock::NowMs() / 1000;
    return alice - bob >= std::max<int64_t>(gap, 1) && left >= static_cast<int64_t>(timings.btc_eth_locktime_2) / 2;
}

// Whether Bob's lock still leaves Alice's redeem a quarter of his lock length to be mined in: a
// redeem mined after it would show the secret while Bob can refund.
bool RedeemTimeLeft(IState& state) {
    return ethcontract::LeavesRedeemTime(state, static_cast<int64_t>(WorkerCreatorBtcEth().GetTimings(state).btc_eth_locktime_2));
}

// The counterparty's swap contract, checked and redeemed by the side that gives the BTC-like coin.
ethcontract::TheirContract TheirContract() {
    ethcontract::TheirContract their;
    their.verify = states::kBtcFundVerify;
    their.error = states::kBtcFundError;
    their.refund = states::kBtcRefund;
    their.end = states::kBtcEnd;
    their.alice_verified = states::kBtcFundSuccess;
    their.bob_verified = [](IState& s) {
        const WorkerCreatorBtcEth creator;
        creator.UpdateSwapProgress(s, roads::kRedeem, roadpoints::kFund);
        return creator.SetNextState(s, states::kBtcFundSend, "Funding");
    };
    their.refund_while_verifying = true;
    their.redeem_send = states::kBtcRedeemSend;
    their.redeem_wait_confirm = states::kBtcRedeemWaitConfirm;
    their.redeem_success = states::kBtcRedeemSuccess;
    their.redeem_error = states::kBtcRedeemError;
    their.too_late = TooLateToFund;
    their.lock_passed = LockPassed;
    their.lock_sound = BobsLockIsSound;
    their.redeem_time_left = RedeemTimeLeft;
    return their;
}

// This side's script, whose spend by the counterparty shows the secret to Bob.
btcbtc::HtlcRedeemTrack OwnScriptRedeem() {
    btcbtc::HtlcRedeemTrack track;
    track.send = states::kBtcRedeemSend;
    track.wait_confirm = states::kBtcRedeemWaitConfirm;
    track.success = states::kBtcRedeemSuccess;
    track.error = states::kBtcRedeemError;
    track.scan = states::kBtcRedeemScan;
    track.wait = states::kBtcRedeemWait;
    track.notice = actions::kXxxRedeemSend;
    track.their_notice = actions::kBtcRedeemSend;
    track.refund = TurnToBtcRefund;
    track.lock_passed = LockPassed;
    track.redeem_time_left = RedeemTimeLeft;
    return track;
}

// This side's own swap contract.
ethcontract::OwnContract OwnContract() {
    ethcontract::OwnContract own;
    own.too_late = TooLateToFund;
    own.second_lock_seconds = [](IState& s) -> int64_t { return WorkerCreatorBtcEth().GetLocktime2(s); };
    return own;
}

// The counterparty's script, checked and redeemed by the side that gives the Ethereum-side coin.
btcbtc::HtlcTheirFund TheirScript() {
    btcbtc::HtlcTheirFund track;
    track.verify = states::kXxxFundVerify;
    track.error = states::kXxxFundError;
    track.alice_verified = states::kXxxFundSuccess;
    track.notice_action = actions::kBtcFundSend;
    track.verdict_action = actions::kBtcFundVerify;
    track.bob_verified = [](IState& s) {
        const WorkerCreatorBtcEth creator;
        const bool token = ethcontract::IsToken(creator.GetFromCoin(s));
        creator.UpdateSwapProgress(s, roads::kRedeem, token ? roadpoints::kDeploy : roadpoints::kFund);
        return creator.SetNextState(s, token ? states::kXxxDeploySend : states::kXxxFundSend,
                                    token ? "Deploying" : "Funding");
    };
    track.own_lock_passed = [](IState& s) { return LockPassed(s, Role::Alice); };
    track.refund = ethcontract::TurnToRefund;
    track.too_late = [](IState& s) { return TooLateToFund(s, btcbtc::RoleOf(s)); };
    track.give_up = ethcontract::EndWithoutFunding;
    track.end = states::kXxxEnd;
    track.lock_sound = BobsLockIsSound;
    return track;
}

btcbtc::HtlcRedeemTrack TheirScriptRedeem() {
    btcbtc::HtlcRedeemTrack track;
    track.send = states::kXxxRedeemSend;
    track.wait_confirm = states::kXxxRedeemWaitConfirm;
    track.success = states::kXxxRedeemSuccess;
    track.error = states::kXxxRedeemError;
    track.scan = states::kXxxRedeemScan;
    track.wait = states::kXxxRedeemWait;
    track.notice = actions::kBtcRedeemSend;
    track.their_notice = actions::kXxxRedeemSend;
    track.refund = ethcontract::TurnToRefund;
    track.lock_passed = LockPassed;
    track.redeem_time_left = RedeemTimeLeft;
    return track;
}

}  // namespace

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFund() const {
    return [](IState& state) {
        const WorkerCreatorBtcEth creator;
        creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kFund);
        const bool alice = btcbtc::RoleOf(state) == Role::Alice;
        return creator.SetNextState(state, alice ? states::kBtcFundSend : states::kBtcFundWait, "Funding");
    };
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

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kBtcFundError,
                      [&] { return ethcontract::TakeContractNotice(state, TheirContract()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcFundVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kBtcFundError,
                      [&] { return ethcontract::VerifyTheirContract(state, TheirContract()); });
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

// Alice redeems Bob's contract with her secret at once; Bob first looks for it in Alice's redeem
// of his script.
WorkerCreator::Handler WorkerCreatorBtcEth::BtcRedeem() const {
    return [](IState& state) {
        return state.SetNextState(btcbtc::RoleOf(state) == Role::Alice ? states::kBtcRedeemSend
                                                                       : states::kBtcRedeemScan);
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRedeemScan() const {
    return [](IState& state) {
        return OrGoTo(state, states::kBtcRedeemError, [&] { return btcbtc::ScanHtlcRedeem(state, OwnScriptRedeem()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRedeemWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kBtcRedeemError,
                      [&] { return btcbtc::WaitHtlcRedeemNotice(state, OwnScriptRedeem()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRedeemSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kBtcRedeemError, [&] { return ethcontract::SendTheirRedeem(state, TheirContract()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRedeemWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kBtcRedeemError,
                      [&] { return ethcontract::ConfirmTheirRedeem(state, TheirContract()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcRedeemSuccess() const {
    return [](IState& state) {
        return ethcontract::EndPhase(state, SwapLog::kStepReached, true, " redeeming completed", roads::kRedeem,
                                     states::kBtcEnd);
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

// The Ethereum-side track: this side's contract is the one every Ethereum-side pair funds and
// refunds, the counterparty's script the one every BTC-like pair checks and redeems.

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFund() const {
    return WorkerCreatorEthEth().XxxFund();
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxDeploySend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&] { return ethcontract::SendOwnDeploy(state, OwnContract()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxDeployWaitConfirm() const {
    return WorkerCreatorEthEth().XxxDeployWaitConfirm();
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFundSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&] { return ethcontract::SendOwnFund(state, OwnContract()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFundWaitConfirm() const {
    return WorkerCreatorEthEth().XxxFundWaitConfirm();
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFundWaitVerify() const {
    return WorkerCreatorEthEth().XxxFundWaitVerify();
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFundWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&] { return btcbtc::TakeHtlcFundNotice(state, TheirScript()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFundVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&] { return btcbtc::VerifyHtlcFund(state, TheirScript()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxFundSuccess() const {
    return WorkerCreatorEthEth().XxxFundSuccess();
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRedeem() const {
    return WorkerCreatorEthEth().XxxRedeem();
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRedeemScan() const {
    return WorkerCreatorEthEth().XxxRedeemScan();
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRedeemWait() const {
    return WorkerCreatorEthEth().XxxRedeemWait();
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRedeemSend() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError, [&] { return btcbtc::SendHtlcRedeem(state, TheirScriptRedeem()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRedeemWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxRedeemError,
                      [&] { return btcbtc::WaitHtlcRedeemConfirm(state, TheirScriptRedeem()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRedeemSuccess() const {
    return WorkerCreatorEthEth().XxxRedeemSuccess();
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRefund() const {
    return WorkerCreatorEthEth().XxxRefund();
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRefundSend() const {
    return WorkerCreatorEthEth().XxxRefundSend();
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRefundWaitConfirm() const {
    return WorkerCreatorEthEth().XxxRefundWaitConfirm();
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxRefundSuccess() const {
    return WorkerCreatorEthEth().XxxRefundSuccess();
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
