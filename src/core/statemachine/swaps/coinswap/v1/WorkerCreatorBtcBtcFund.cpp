/*
 * Runs the funding phase of a swap between two BTC-like coins as a chain of state handlers. Alice
 * sends her contract, waits for confirmations and for Bob's verdict, and then checks his contract;
 * Bob checks hers first, sends his own and reaches success on her verdict. The handlers themselves
 * hold little logic: they call shared HTLC helpers and describe this pair to them through two
 * tables of states, actions and callbacks, FundTrack for the side's own contract and TheirFund for
 * the counterparty's. Nothing is kept between calls outside the state passed in.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/coins/Coin.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/orders/OrderAsset.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/BtcHtlcFunding.h"
#include "core/statemachine/swaps/coinswap/v1/BtcHtlcTheirFund.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

// Funding: Alice funds her contract first; Bob funds his once Alice's is confirmed and verified;
// each side then waits for the other's verdict on its own contract.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

// Gives up before this side funded: the time to fund safely has run out.
bool GiveUp(const WorkerCreatorBtcBtc& creator, IState& state) {
    // The log entry and the finished progress are set before SaveAndSignal, so what is saved
    // already shows the swap as over. The next state is the end rather than a refund, because this
    // side has no contract to take back.
    AppendSwapLog(SwapOf(state), SwapLog::kFailure, "Funds blocking time has expired");
    creator.UpdateSwapProgress(state, roads::kNoSwap, roadpoints::kFinish);
    SaveAndSignal(state, SwapOf(state));
    return state.SetNextState(states::kXxxEnd);
}

}  // namespace

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFund() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        // Both roles get the redeem road at its funding point here, although Bob only waits at
        // first; bob_verified sets the same values again when his turn to send comes.
        creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kFund);
        return creator.SetNextState(state, btcbtc::RoleOf(state) == Role::Alice ? states::kXxxFundSend : states::kXxxFundWait, "Funding");
    };
}

namespace {

// The fund track of this pair, in the terms of the HTLC funding every BTC-like funder shares.
btcbtc::HtlcFundTrack FundTrack() {
    // The callbacks capture nothing: each takes the state it is handed and makes its own creator,
    // so the track can be copied or built anew on every call without holding a stale reference.
    btcbtc::HtlcFundTrack track;
    track.wait_confirm = states::kXxxFundWaitConfirm;
    track.wait_verify = states::kXxxFundWaitVerify;
    track.error = states::kXxxFundError;
    track.notice_action = actions::kXxxFundSend;
    track.verdict_action = actions::kXxxFundVerify;
    // A good verdict means different things for the two roles. Alice still has Bob's contract to
    // check, so she goes on to wait for it; Bob checked hers before he sent, so his funding is
    // complete.
    track.alice_verified = states::kXxxFundWait;
    track.bob_verified = states::kXxxFundSuccess;
    track.refund = states::kXxxRefund;
    track.too_late = [](IState& s) { return WorkerCreatorBtcBtc().IsFundsBlockingTimeExpired(s, btcbtc::RoleOf(s)); };
    track.give_up = [](IState& s) { return GiveUp(WorkerCreatorBtcBtc(), s); };
    track.own_lock_passed = [](IState& s) { return WorkerCreatorBtcBtc().IsLocktimeExpired(s, btcbtc::RoleOf(s)); };
    track.second_lock_seconds = [](IState& s) -> int64_t { return WorkerCreatorBtcBtc().GetTimings(s).btc_btc_locktime_2; };
    // The count is taken for the coin this side sends, since it is this side's own funding
    // transaction that is being waited for.
    track.required_confirmations = [](IState& s) -> int64_t {
        const WorkerCreatorBtcBtc creator;
        return creator.GetCoinConfirmations(s, creator.GetFromCoin(s)).fund;
    };
    return track;
}

}  // namespace

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundSend() const {
    return [](IState& state) {
        // The track is built inside the inner lambda, so building it is part of the work that
        // OrGoTo wraps.
        return OrGoTo(state, states::kXxxFundError, [&] { return btcbtc::SendHtlcFund(state, FundTrack()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundWaitConfirm() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError,
                      [&] { return btcbtc::WaitHtlcFundConfirm(state, FundTrack()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundWaitVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError,
                      [&] { return btcbtc::WaitHtlcFundVerdict(state, FundTrack()); });
    };
}

namespace {

// The counterparty's fund, in the terms of the check every BTC-like receiver shares.
btcbtc::HtlcTheirFund TheirFund() {
    btcbtc::HtlcTheirFund track;
    track.verify = states::kXxxFundVerify;
    track.error = states::kXxxFundError;
    track.alice_verified = states::kXxxFundSuccess;
    track.notice_action = actions::kXxxFundSend;
    track.verdict_action = actions::kXxxFundVerify;
    // Bob's next step is a callback and not a plain state like Alice's, because moving on to send
    // his own contract also updates the progress and the status text.
    track.bob_verified = [](IState& s) {
        const WorkerCreatorBtcBtc creator;
        creator.UpdateSwapProgress(s, roads::kRedeem, roadpoints::kFund);
        return creator.SetNextState(s, states::kXxxFundSend, "Funding");
    };
    // The role is fixed to Alice because only she waits here with a contract of her own already
    // funded; Bob has not sent his yet and leaves through give_up instead.
    track.own_lock_passed = [](IState& s) { return WorkerCreatorBtcBtc().IsLocktimeExpired(s, Role::Alice); };
    track.refund = btcbtc::StartRefund;
    track.too_late = [](IState& s) { return WorkerCreatorBtcBtc().IsFundsBlockingTimeExpired(s, btcbtc::RoleOf(s)); };
    track.give_up = [](IState& s) { return GiveUp(WorkerCreatorBtcBtc(), s); };
    track.end = states::kXxxEnd;
    // Alice's lock must outlast Bob's by at least the configured gap: her redeem shows the secret,
    // and Bob needs time to use it on her contract before she can refund. With a gap of 5000,
    // locks of 10000 and 4000 pass (6000), while 10000 and 6000 fail (4000). Here mine is Alice's
    // lock whichever side runs the check, and the 64-bit values keep the subtraction from
    // wrapping.
    track.lock_sound = [](IState& s) {
        const WorkerCreatorBtcBtc creator;
        const nlohmann::json& communication = SwapOf(s).GetCommunication().data;
        const int64_t mine = GetJsonUInt32(communication, "alice", "locktime-expiration");
        const int64_t theirs = GetJsonUInt32(communication, "bob", "locktime-expiration");
        return mine > theirs && mine - theirs >= creator.GetTimings(s).btc_btc_locktime_2;
    };
    return track;
}

}  // namespace

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&] { return btcbtc::TakeHtlcFundNotice(state, TheirFund()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&] { return btcbtc::VerifyHtlcFund(state, TheirFund()); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundSuccess() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kRedeem);
        // The last argument is false here and true in XxxFundError, which tells the two ends of
        // the funding track apart.
        btcbtc::LogTrackEnd(state, creator.GetFromCoin(state), "funding", false);
        return creator.SetNextState(state, states::kXxxRedeem, "Redeeming");
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundError() const {
    return [](IState& state) {
        // Only the end of the track is logged before the error state; the swap progress stays at
        // the point where funding stopped.
        btcbtc::LogTrackEnd(state, WorkerCreatorBtcBtc().GetFromCoin(state), "funding", true);
        return state.SetNextState(states::kSetErrorState);
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
