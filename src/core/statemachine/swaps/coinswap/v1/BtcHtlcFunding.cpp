#include "core/statemachine/swaps/coinswap/v1/BtcHtlcFunding.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/coins/Coin.h"
#include "core/hdwallet/KeyData.h"
#include "core/hdwallet/KeyDataGuard.h"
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
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"

#include <nlohmann/json.hpp>

namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

constexpr int64_t kFundSendPaceMs = 10'000;
constexpr int64_t kFundWaitConfirmPaceMs = 30'000;

// Records the fee of a built fund and the derivation path of its change key.
void RecordChildMeans(nlohmann::json& chain, const std::string& own,
                      const velkor::core::transaction::BtcBuildResult& built) {
    LegTransaction::Update(chain, own, LegTransaction::kFund, [&](LegTransaction& fund) {
        if (built.GetSendTxFee()) {
            fund.fee = static_cast<uint64_t>(*built.GetSendTxFee());
        }
        const auto& guards = built.GetKeyDataGuards();
        if (guards && !guards->empty() && guards->front() && guards->front()->GetKeyData()) {
            fund.change_path = guards->front()->GetKeyData()->path.ToString();
        }
    });
}

// The notice of a confirmed funding: the lock time it is locked under and the contract's output,
// read from the funder's recorded fund transaction.
nlohmann::json FundNotice(const LegTransaction& fund, const nlohmann::json& locktime) {
    const auto orNull = [](const std::optional<std::string>& text) {
        return text ? nlohmann::json(*text) : nlohmann::json();
    };
    return {
        {"status", "success"},
        {"locktime-expiration", locktime},
        {"fund-txid", orNull(fund.txid)},
        {"fund-vout", fund.vout.value_or(nlohmann::json())},
        {"fund-address", orNull(fund.address)},
    };
}

// The broadcast went out: record it, tell the user and wait for its confirmations.
bool FundSent(IState& state, const HtlcFundTrack& track, const std::string& own, const std::string& txid,
              const std::string& address) {
    CoinSwap& swap = SwapOf(state);
    LegTransaction::Update(swap.GetBlockchainState().data, own, LegTransaction::kFund, [&](LegTransaction& fund) {
        fund.txid = txid;
        // The contract is the fund's first output.
        fund.vout = 0;
        if (!address.empty()) {
            fund.address = address;
        }
        if (!fund.send_timestamp_ms) {
            fund.send_timestamp_ms = SwapClock::NowMs();
        }
    });
    LogBroadcast(state, false, WorkerCreatorBtcBtc().GetFromCoin(state), LegTransaction::kFund, txid);
    SaveAndSignal(state, SwapOf(state));
    return state.SetNextState(track.wait_confirm);
}

// What a try to send the fund comes to: recorded as out, or, when its inputs went elsewhere, never
// to be mined and so forgotten for the next attempt to build anew.
bool AfterFundSend(IState& state, const HtlcFundTrack& track, velkor::core::accounts::BitcoinAccount& account,
                   const std::string& own, const SendOutcome& outcome, const std::string& address) {
    if (outcome.sent) {
        return FundSent(state, track, own, outcome.txid, address);
    }
    if (outcome.spent_inputs) {
        DropRecorded(state, own, LegTransaction::kFund);
        account.RescanBlockchain();
    }
    return false;
}

}  // namespace

bool SendHtlcFund(IState& state, const HtlcFundTrack& track) {
    // The funder gives the BTC-like coin, so the script and the fund are those of its coin given.
    const WorkerCreatorBtcBtc creator;
    CoinSwap& swap = SwapOf(state);
    const Role role = RoleOf(state);
    const std::string own = creator.GetSwapRoleName(state, false);
    auto* account = AccountOf(state, creator.GetFromCoin(state));
    if (account == nullptr) {
        return state.SetNextState(track.error);
    }
    // A fund transaction recorded by an earlier attempt may be out already: settle it before
    // anything else, whatever the time.
    if (IsPending(state, own, LegTransaction::kFund)) {
        if (!HelperOf(state).CheckInterval(own, "fund-send", kFundSendPaceMs, swap)) {
            return false;
        }
        const SendOutcome outcome = ResendRecorded(state, *account, own, LegTransaction::kFund);
        return AfterFundSend(state, track, *account, own, outcome,
                             LegTransaction::Read(swap.GetBlockchainState().data, own, LegTransaction::kFund)
                                 .address.value_or(std::string()));
    }
    if (track.too_late(state)) {
        return track.give_up(state);
    }
    if (!HelperOf(state).CheckInterval(own, "fund-send", kFundSendPaceMs, swap)) {
        return false;
    }
    if (role == Role::Bob) {
        const int64_t locktime = SwapClock::NowMs() / 1000 + track.second_lock_seconds(state);
        SetJsonInt64(swap.GetCommunication().data, own, "locktime-expiration", locktime);
    }
    if (!account->IsReady()) {
        return false;
    }
    const auto params = creator.GetBuildParams("fund-tx", state);
    if (!params) {
        return state.SetNextState(track.error);
    }
    try {
        const auto built = creator.BuildSwapTransaction(params, state);
        if (built->HasError()) {
            VLOG_ERROR(velkor::log::Main) << built->GetError();
            return false;
        }
        // What a refund of this contract needs is saved with the transaction, before it leaves:
        // the lock time (in the communication data), the script and the id.
        const std::string address = params->address.value_or(std::string());
        const std::string script = velkor::utils::ToHex(creator.GetHtlcScript(state, false).GetBytes());
        LegTransaction::Update(swap.GetBlockchainState().data, own, LegTransaction::kFund, [&](LegTransaction& fund) {
            fund.address = address;
            fund.script = script;
        });
        // What a child lifting this fund needs should it stay unconfirmed: its fee and the key of
        // its change.
        RecordChildMeans(swap.GetBlockchainState().data, own, *built);
        return AfterFundSend(state, track, *account, own, SendRecorded(state, *account, own, LegTransaction::kFund, built),
                             address);
    } catch (const std::exception& e) {
        VLOG_ERROR(velkor::log::Main) << "Fund transaction not sent: " << e.what();
        return false;
    }
}

bool WaitHtlcFundConfirm(IState& state, const HtlcFundTrack& track) {
    const WorkerCreatorBtcBtc creator;
    CoinSwap& swap = SwapOf(state);
    const std::string own = creator.GetSwapRoleName(state, false);
    if (!HelperOf(state).CheckInterval(own, "fund-wait-confirm", kFundWaitConfirmPaceMs, swap)) {
        return false;
    }
    const auto from = creator.GetFromCoin(state);
    auto* account = AccountOf(state, from);
    if (account == nullptr) {
        return state.SetNextState(track.error);
    }
    // An unknown fund whose inputs went elsewhere never funded the contract: refused for them as
    // the node words it, or taken back with its block and not listed again for a minute (the
    // node's wording of that refusal differs from one node to another).
    const auto poll =
        PollRecordedConfirmation(state, *account, own, LegTransaction::kFund, track.required_confirmations(state), true);
    bool gone = poll.status == ConfirmationPoll::Status::Abandoned;
    if (!gone && !poll.known) {
        const auto absence = FollowMinedAbsence(
            state, *account, own, LegTransaction::kFund,
            velkor::core::bitcoin::chain::Script::PayToWitnessScriptHash(creator.GetHtlcScript(state, false)), "fund");
        if (absence == Absence::Gone || absence == Absence::NewlyGone) {
            DropRecorded(state, own, LegTransaction::kFund);
            account->RescanBlockchain();
            gone = true;
        }
    }
    if (gone) {
        AppendSwapLog(swap, SwapLog::kFailure,
                      creator.GetTradeSideName(state, false) + " " + (from ? from->code : std::string()) +
                          " fund transaction can never be mined: its inputs are no longer on the chain");
        SaveAndSignal(state, swap);
        return state.SetNextState(track.error);
    }
    if (poll.status != ConfirmationPoll::Status::Confirmed) {
        if (poll.known) {
            BumpFundIfStuck(state, *account, own);
        }
        return false;
    }
    const nlohmann::json data = FundNotice(LegTransaction::Read(swap.GetBlockchainState().data, own, LegTransaction::kFund),
                                           GetJsonValue(swap.GetCommunication().data, own, "locktime-expiration"));
    SendChainNotice(state, data, track.notice_action);
    LogConfirmed(state, from, LegTransaction::kFund, poll.confirmations);
    SaveAndSignal(state, SwapOf(state));
    return state.SetNextState(track.wait_verify);
}

bool WaitHtlcFundVerdict(IState& state, const HtlcFundTrack& track) {
    const WorkerCreatorBtcBtc creator;
    const auto turnToRefund = [&] {
        creator.UpdateSwapProgress(state, roads::kRefund, roadpoints::kRefund);
        return creator.SetNextState(state, track.refund, "Refunding");
    };
    if (track.own_lock_passed(state)) {
        return turnToRefund();
    }
    nlohmann::json data;
    // An unreadable verdict, refused and logged where it was read, is waited past as a missing
    // one is: this side's lock still ends the wait.
    if (ReceiveAction(state, track.verdict_action, data) != Received::Data) {
        return false;
    }
    CoinSwap& swap = SwapOf(state);
    const auto from = creator.GetFromCoin(state);
    const std::string prefix = creator.GetTradeSideName(state, false) + " " + (from ? from->code : "");
    if (!data.is_object() || !JsonEqualsString(data.value("status", nlohmann::json()), "verified")) {
        // The counterparty will not go on with this fund: the coins locked in the script come
        // back at this side's lock, as when no verdict comes.
        AppendSwapLog(swap, SwapLog::kFailure, prefix + " fund transaction not verified");
        SaveAndSignal(state, SwapOf(state));
        return turnToRefund();
    }
    AppendSwapLog(swap, SwapLog::kStepReached, prefix + " fund transaction verified");
    SaveAndSignal(state, SwapOf(state));
    return state.SetNextState(RoleOf(state) == Role::Alice ? track.alice_verified : track.bob_verified);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc
