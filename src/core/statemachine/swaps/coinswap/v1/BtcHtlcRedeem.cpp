#include "core/statemachine/swaps/coinswap/v1/BtcHtlcRedeem.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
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
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"

#include <nlohmann/json.hpp>

namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

constexpr int64_t kRedeemSendPaceMs = 10'000;
constexpr int64_t kRedeemWaitConfirmPaceMs = 30'000;
constexpr int64_t kRedeemScanPaceMs = 60'000;
constexpr int64_t kRedeemWaitScanPaceMs = 600'000;

// The communication key of the redeem txid the counterparty's notice names.
constexpr char kClaimedRedeemTxid[] = "claimed-redeem-txid";

// Both contracts are spent by the counterparty, or this side's is and the counterparty's was never
// found sound here: nothing is left to take. Recorded, so that the error branch ends the swap
// instead of trying the redeem again.
bool CounterpartyTookBoth(const WorkerCreatorBtcBtc& creator, const HtlcRedeemTrack& track, IState& state,
                          bool theirsSpent = true) {
    CoinSwap& swap = SwapOf(state);
    const auto to = creator.GetToCoin(state);
    const std::string own = creator.GetSwapRoleName(state, false);
    LegTransaction redeem = LegTransaction::Read(swap.GetBlockchainState().data, own, LegTransaction::kRedeem);
    if (!redeem.lost_timestamp_ms) {
        redeem.lost_timestamp_ms = SwapClock::NowMs();
        redeem.Write(swap.GetBlockchainState().data, own, LegTransaction::kRedeem);
        if (theirsSpent) {
            AppendSwapLog(swap, SwapLog::kFailure,
                creator.GetTradeSideName(state, true) + " " + (to ? to->code : std::string()) +
                    " contract is already spent");
        }
    }
    SaveAndSignal(state, swap);
    return state.SetNextState(track.error);
}

// What the chain shows of the counterparty's contract while this side's redeem is not known out:
// still unspent (or the server cannot be asked), spent through the secret branch, which only this
// side's key signs (a redeem of this side, then made the recorded one), or spent by another.
enum class TheirContract { Open, Ours, Lost };
TheirContract FollowTheirContract(const WorkerCreatorBtcBtc& creator, IState& state, const std::string& own) {
    std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> spend;
    try {
        spend = creator.FindContractSpend(state, true);
    } catch (const std::exception& e) {
        VLOG_ERROR(velkor::log::Main) << "The counterparty's contract not followed: " << e.what();
        return TheirContract::Open;
    }
    if (!spend) {
        return TheirContract::Open;
    }
    const CoinSwap& swap = SwapOf(state);
    const std::string hashText = GetJsonString(swap.GetCommunication().data, "alice", "secret-hash");
    const auto theirVout = creator.GetFundVout(state, true);
    if (theirVout && hashText.size() == 64 && velkor::utils::IsHex(hashText) &&
        WorkerCreatorBtcBtc::FindRedeemSecret(
            *spend,
            LegTransaction::Read(swap.GetBlockchainState().data, creator.GetSwapRoleName(state, true), LegTransaction::kFund)
                .txid.value_or(std::string()),
            *theirVout, velkor::utils::FromHex(hashText))) {
        AdoptSpend(state, own, LegTransaction::kRedeem, *spend);
        return TheirContract::Ours;
    }
    return TheirContract::Lost;
}

// The counterparty took its contract back, so this side's redeem can never go out or confirm: the
// own contract is refunded, or, when the counterparty took that too, nothing is left.
bool GiveUpRedeem(const WorkerCreatorBtcBtc& creator, const HtlcRedeemTrack& track, IState& state, const std::string& own) {
    DropRecorded(state, own, LegTransaction::kRedeem);
    if (creator.IsCounterpartyRedeemShown(state)) {
        return CounterpartyTookBoth(creator, track, state);
    }
    return track.refund(state);
}

// Whether the counterparty's funding is gone for good: a reorganisation took it back and the
// server lists it neither mined nor in the mempool (see FollowAbsence), so no redeem of it can be
// mined however long this side waits. The swap's log says so once.
bool TheirFundingGone(const WorkerCreatorBtcBtc& creator, IState& state, velkor::core::accounts::BitcoinAccount& account,
                      const std::string& own) {
    const std::string fundTxid =
        LegTransaction::Read(SwapOf(state).GetBlockchainState().data, creator.GetSwapRoleName(state, true),
                             LegTransaction::kFund)
            .txid.value_or(std::string());
    const auto listed = ListedUnderScript(
        account, velkor::core::bitcoin::chain::Script::PayToWitnessScriptHash(creator.GetHtlcScript(state, true)), fundTxid);
    if (!listed) {
        return false;
    }
    const Absence absence = FollowAbsence(state, own, "their-fund", *listed);
    if (absence == Absence::NewlyGone) {
        const auto to = creator.GetToCoin(state);
        AppendSwapLog(SwapOf(state), SwapLog::kFailure,
                      creator.GetTradeSideName(state, true) + " " + (to ? to->code : std::string()) +
                          " contract is no longer on the chain: a reorganisation took its funding back, and no redeem "
                          "of it can be mined");
        SaveAndSignal(state, SwapOf(state));
    }
    return absence == Absence::Gone || absence == Absence::NewlyGone;
}

bool RefundIfLocktimeExpired(const HtlcRedeemTrack& track, IState& state) {
    const Role role = RoleOf(state);
    if (role == Role::Alice || !track.lock_passed(state, role)) {
        return false;
    }
    return track.refund(state);
}

}  // namespace

bool SendHtlcRedeem(IState& state, const HtlcRedeemTrack& track) {
    const WorkerCreatorBtcBtc creator;
    CoinSwap& swap = SwapOf(state);
    const Role role = RoleOf(state);
    const std::string own = creator.GetSwapRoleName(state, false);
    const std::string counterparty = creator.GetSwapRoleName(state, true);
    // Once the chain shows the counterparty's redeem of this side's contract, redeeming the
    // other one is the only way left, whatever the time. What the counterparty only said it
    // did leaves this side's own way back open.
    const bool ownContractTaken = creator.IsCounterpartyRedeemShown(state);
    const bool pending = IsPending(state, own, LegTransaction::kRedeem);
    // Taken while no contract of the counterparty's was found sound here: there is nothing to
    // redeem, and the refund this would otherwise turn back to can move nothing either.
    if (ownContractTaken && !pending && !JsonHasKey(swap.GetBlockchainState().data, counterparty, "fund-verified")) {
        return CounterpartyTookBoth(creator, track, state, false);
    }
    // Otherwise the redeem has its time: until this side's lock passes, and for Alice
    // only while Bob's lock leaves room for it to be mined. A redeem refused for whatever
    // reason is not tried after that: the own contract is refunded instead.
    const bool timeOver = !ownContractTaken && (track.lock_passed(state, role) ||
                                                (role == Role::Alice && !track.redeem_time_left(state)));
    if (timeOver && !pending) {
        return track.refund(state);
    }
    if (!HelperOf(state).CheckInterval(own, "redeem-send", kRedeemSendPaceMs, swap)) {
        return false;
    }
    const auto to = creator.GetToCoin(state);
    auto* account = AccountOf(state, to);
    if (account == nullptr) {
        return state.SetNextState(track.error);
    }
    SendOutcome outcome;
    if (timeOver) {
        try {
            // A recorded redeem not known to be out. Sent now it could show the secret too
            // late; unless the network has it already, it is given up for the refund.
            if (!MarkSentIfKnown(state, *account, own, LegTransaction::kRedeem)) {
                DropRecorded(state, own, LegTransaction::kRedeem);
                return track.refund(state);
            }
        } catch (const std::exception& e) {
            VLOG_ERROR(velkor::log::Main) << "Redeem transaction not sent: " << e.what();
            return false;
        }
        outcome.sent = true;
        outcome.txid = LegTransaction::Read(swap.GetBlockchainState().data, own, LegTransaction::kRedeem)
                           .txid.value_or(std::string());
    } else {
        const auto attempt = SendContractSpend(state, *account, own, LegTransaction::kRedeem, "redeem-tx");
        switch (attempt.status) {
        case SpendAttempt::Status::NoParameters:
            return state.SetNextState(track.error);
        case SpendAttempt::Status::NotSent:
            return false;
        case SpendAttempt::Status::Tried:
            outcome = attempt.outcome;
            break;
        }
    }
    if (!outcome.sent) {
        // A refusal's wording differs from node to node: the chain tells whether the
        // contract output is gone and to whom.
        switch (FollowTheirContract(creator, state, own)) {
        case TheirContract::Open:
            // Its funding gone with a reorganisation, the contract is no more: sent again, the
            // redeem would be refused for ever.
            if (TheirFundingGone(creator, state, *account, own)) {
                return GiveUpRedeem(creator, track, state, own);
            }
            return false;
        case TheirContract::Lost:
            return GiveUpRedeem(creator, track, state, own);
        case TheirContract::Ours:
            // A redeem of an earlier attempt of this side is out.
            outcome.sent = true;
            outcome.txid = LegTransaction::Read(swap.GetBlockchainState().data, own, LegTransaction::kRedeem)
                               .txid.value_or(std::string());
            break;
        }
    }
    LegTransaction::Update(swap.GetBlockchainState().data, own, LegTransaction::kRedeem,
                           [&](LegTransaction& redeem) { redeem.txid = outcome.txid; });
    LogBroadcast(state, false, to, LegTransaction::kRedeem, outcome.txid);
    SaveAndSignal(state, SwapOf(state));
    return state.SetNextState(track.wait_confirm);
}

bool WaitHtlcRedeemConfirm(IState& state, const HtlcRedeemTrack& track) {
    const WorkerCreatorBtcBtc creator;
    CoinSwap& swap = SwapOf(state);
    const std::string own = creator.GetSwapRoleName(state, false);
    if (!HelperOf(state).CheckInterval(own, "redeem-wait-confirm", kRedeemWaitConfirmPaceMs, swap)) {
        return false;
    }
    const auto to = creator.GetToCoin(state);
    auto* account = AccountOf(state, to);
    if (account == nullptr) {
        return state.SetNextState(track.error);
    }
    const auto poll = PollRecordedConfirmation(state, *account, own, LegTransaction::kRedeem,
                                                       creator.GetCoinConfirmations(state, to).redeem, false);
    if (poll.status != ConfirmationPoll::Status::Confirmed) {
        if (poll.known) {
            BumpFeeIfStuck(state, *account, own, LegTransaction::kRedeem, "redeem-tx");
            return false;
        }
        // The server does not know the redeem. Should the chain show the contract spent by
        // another transaction (the counterparty refunded it), or no longer hold the contract at
        // all (a reorganisation deeper than the depth took its funding back, and the winning
        // chain spent the funding's inputs elsewhere), the redeem can never confirm, and waiting
        // for it would outlive every lock.
        const TheirContract contract = FollowTheirContract(creator, state, own);
        if (contract == TheirContract::Lost ||
            (contract == TheirContract::Open && TheirFundingGone(creator, state, *account, own))) {
            return GiveUpRedeem(creator, track, state, own);
        }
        return false;
    }
    const auto redeemTxid =
        LegTransaction::Read(swap.GetBlockchainState().data, own, LegTransaction::kRedeem).txid;
    const nlohmann::json data = {{"status", "success"},
                                 {"redeem-txid", redeemTxid ? nlohmann::json(*redeemTxid) : nlohmann::json()}};
    SendChainNotice(state, data, track.notice);
    LogConfirmed(state, to, LegTransaction::kRedeem, poll.confirmations);
    SaveAndSignal(state, SwapOf(state));
    return state.SetNextState(track.success);
}

bool ScanHtlcRedeem(IState& state, const HtlcRedeemTrack& track) {
    const WorkerCreatorBtcBtc creator;
    CoinSwap& swap = SwapOf(state);
    const std::string own = creator.GetSwapRoleName(state, false);
    if (!HelperOf(state).CheckInterval(own, "redeem-scan", kRedeemScanPaceMs, swap)) {
        return false;
    }
    const auto from = creator.GetFromCoin(state);
    if (AccountOf(state, from) == nullptr) {
        return state.SetNextState(track.error);
    }
    try {
        // A secret in the mempool is as good as a mined one: waiting for its block would
        // let a redeem held back with a low fee outlast this side's time to use it.
        const auto found = creator.FindCounterpartyRedeem(state, 0);
        if (found) {
            AppendSwapLog(swap, SwapLog::kNotice,
                "The blockchain was automatically scanned for the presence of a redeem transaction.");
            if (creator.TakeRedeemSecret(state, *found, found->txid)) {
                SaveAndSignal(state, SwapOf(state));
                return state.SetNextState(track.send);
            }
        }
    } catch (const std::exception& e) {
        VLOG_ERROR(velkor::log::Main) << "Redeem scan failed: " << e.what();
    }
    if (RefundIfLocktimeExpired(track, state)) {
        return true;
    }
    return state.SetNextState(track.wait);
}

bool WaitHtlcRedeemNotice(IState& state, const HtlcRedeemTrack& track) {
    const WorkerCreatorBtcBtc creator;
    CoinSwap& swap = SwapOf(state);
    const std::string own = creator.GetSwapRoleName(state, false);
    const std::string counterparty = creator.GetSwapRoleName(state, true);
    nlohmann::json data;
    // An unreadable notice was refused and logged where it was read. Nothing this side does hangs
    // on the notice: its scans find the counterparty's redeem on the chain, and its lock sends it
    // to its refund, so it goes on as if that notice had not come.
    if (ReceiveAction(state, track.their_notice, data) != Received::Data) {
        if (RefundIfLocktimeExpired(track, state)) {
            return true;
        }
        if (HelperOf(state).CheckInterval(own, "redeem-scan", kRedeemWaitScanPaceMs, swap)) {
            return state.SetNextState(track.scan);
        }
        return false;
    }
    const auto from = creator.GetFromCoin(state);
    if (!data.is_object() || !JsonEqualsString(data.value("status", nlohmann::json()), "success")) {
        AppendSwapLog(swap, SwapLog::kFailure,
            creator.GetTradeSideName(state, true) + " " + (from ? from->code : std::string()) +
                " refund transaction failed");
        SaveAndSignal(state, SwapOf(state));
        return false;
    }
    auto* account = AccountOf(state, from);
    if (account == nullptr) {
        return state.SetNextState(track.error);
    }
    const nlohmann::json received = data.value("redeem-txid", nlohmann::json());
    // The id the counterparty names is its claim, kept beside what it said: where to look first.
    // Its redeem becomes this side's record of the chain (and the secret known) only once the
    // transaction is seen spending this side's contract with the secret (TakeRedeemSecret).
    SetJsonValue(swap.GetCommunication().data, counterparty, kClaimedRedeemTxid, received);
    Save(state);
    const auto tx = received.is_string() ? RequestTransaction(*account, received.get<std::string>())
                                         : std::nullopt;
    if (tx && creator.TakeRedeemSecret(state, *tx, received.get<std::string>())) {
        SaveAndSignal(state, SwapOf(state));
        return state.SetNextState(track.send);
    }
    if (RefundIfLocktimeExpired(track, state)) {
        return true;
    }
    return state.SetNextState(track.scan);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc
