#include "core/statemachine/swaps/coinswap/v1/BtcHtlcTheirFund.h"

#include "app/utils/Float100.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/coins/Coin.h"
#include "core/orders/OrderAsset.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/PeerClaim.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClaims.h"
#include "core/swaps/coinswap/SwapLog.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClaims;
using velkor::core::swaps::coinswap::SwapLog;

constexpr int64_t kFundVerifyPaceMs = 10'000;

// The P2WSH address of a contract on the account's own network.
std::string ContractAddress(velkor::core::accounts::BitcoinAccount& account,
                            const velkor::core::bitcoin::chain::Script& script) {
    const auto program = velkor::core::bitcoin::chain::Script::PayToWitnessScriptHash(script).GetWitnessProgram();
    return program ? velkor::core::bitcoin::chain::EncodeSegwitAddress(account.GetNetworkBech32Hrp(), 0, program->program)
                   : std::string();
}

// An output value in whole coins as smallest units, rounded to the nearest unit: a server that
// lists values through binary floating point must not make an exact amount look one unit short.
WorkerCreatorBtcBtc::uint256_t ToSmallestUnitsRounded(const velkor::core::coins::Coin& coin, const float100_t& wholeCoins) {
    const float100_t half = float100_t(1) / (float100_t(coin.coin_value.small_coins_in_coin) * 2);
    return coin.coin_value.ToSmallestUnits(wholeCoins + half);
}

// What the counterparty's notice names of its fund is its claim: where to look. The fund enters
// this side's chain record (the counterparty's "fund-txid", "fund-vout", "fund-address") only once
// the chain shows it as agreed.
PeerClaim FundClaim(const std::string& side) {
    return PeerClaim(side, {"fund-txid", "fund-vout", "fund-address"});
}

// The counterparty's claimed fund. A record saved before claims were kept apart holds the notice's
// values in the chain record itself, unverified: they are read as the claim they were, at each
// check, without being stored as one.
LegTransaction ClaimedFund(const nlohmann::json& stored, const nlohmann::json& chain, const std::string& side) {
    const PeerClaim claim = FundClaim(side);
    nlohmann::json communication = stored;
    claim.TakeOverOld(communication, chain);
    const auto text = [&](const char* key) -> std::optional<std::string> {
        const nlohmann::json value = claim.Claimed(communication, key);
        return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
    };
    LegTransaction fund;
    fund.txid = text("fund-txid");
    fund.vout = claim.Claimed(communication, "fund-vout");
    fund.address = text("fund-address");
    return fund;
}

}  // namespace

bool TakeHtlcFundNotice(IState& state, const HtlcTheirFund& track) {
    const WorkerCreatorBtcBtc creator;
    const Role role = RoleOf(state);
    if (role == Role::Alice) {
        if (track.own_lock_passed(state)) {
            return track.refund(state);
        }
    } else if (track.too_late(state)) {
        return track.give_up(state);
    }
    nlohmann::json data;
    // An unreadable notice, refused and logged where it was read, is waited past as a missing one
    // is: the time limits above still end the wait.
    if (ReceiveAction(state, track.notice_action, data) != Received::Data) {
        return false;
    }
    CoinSwap& swap = SwapOf(state);
    const std::string counterparty = creator.GetSwapRoleName(state, true);
    const auto to = creator.GetToCoin(state);
    const std::string prefix = creator.GetTradeSideName(state, true) + " " + (to ? to->code : "");
    if (!data.is_object() || !JsonEqualsString(data.value("status", nlohmann::json()), "success")) {
        AppendSwapLog(swap, SwapLog::kFailure, prefix + " fund transaction failed");
        SaveAndSignal(state, SwapOf(state));
        return state.SetNextState(track.error);
    }
    nlohmann::json& communication = swap.GetCommunication().data;
    const nlohmann::json locktime = data.value("locktime-expiration", nlohmann::json());
    // Alice's lock time was checked at setup; a funding under another lock time is not the
    // contract Bob agreed to.
    if (role == Role::Bob && locktime != GetJsonValue(communication, counterparty, "locktime-expiration")) {
        AppendSwapLog(swap, SwapLog::kFailure, prefix + " fund transaction has another lock time than agreed");
        SaveAndSignal(state, SwapOf(state));
        return state.SetNextState(track.error);
    }
    SetJsonValue(communication, counterparty, "locktime-expiration", locktime);
    FundClaim(counterparty).Keep(communication, data);
    Save(state);
    const std::string txid = data.value("fund-txid", nlohmann::json()).get<std::string>();
    LogBroadcast(state, true, to, LegTransaction::kFund, txid);
    SaveAndSignal(state, SwapOf(state));
    return state.SetNextState(track.verify);
}

bool VerifyHtlcFund(IState& state, const HtlcTheirFund& track) {
    const WorkerCreatorBtcBtc creator;
    CoinSwap& swap = SwapOf(state);
    const Role role = RoleOf(state);
    const std::string own = creator.GetSwapRoleName(state, false);
    const std::string counterparty = creator.GetSwapRoleName(state, true);
    // A counterparty that names a fund which never confirms must not hold this side for ever:
    // Alice, whose contract is funded, refunds once her lock time has passed; Bob, who has not
    // funded, gives up once funding is no longer safe.
    if (role == Role::Alice && track.own_lock_passed(state)) {
        return track.refund(state);
    }
    if (role != Role::Alice && track.too_late(state)) {
        return track.give_up(state);
    }
    if (!HelperOf(state).CheckInterval(own, "fund-verify", kFundVerifyPaceMs, swap)) {
        return false;
    }
    const auto to = creator.GetToCoin(state);
    auto* account = AccountOf(state, to);
    if (account == nullptr) {
        return state.SetNextState(track.error);
    }
    const LegTransaction theirFund =
        ClaimedFund(swap.GetCommunication().data, swap.GetBlockchainState().data, counterparty);
    const std::string txid = theirFund.txid.value();
    const auto tx = RequestTransaction(*account, txid);
    if (!tx || tx->confirmations.value_or(0) < creator.GetCoinConfirmations(state, to).fund) {
        return false;
    }
    bool verified = role != Role::Alice || track.lock_sound(state);
    verified = verified && velkor::utils::ToLower(tx->txid) == velkor::utils::ToLower(txid);
    const std::string address = velkor::utils::ToLower(theirFund.address.value_or(std::string()));
    verified = verified && !address.empty() &&
               velkor::utils::ToLower(ContractAddress(*account, creator.GetHtlcScript(state, true))) == address;
    // The index checked here is the one the redeem spends: a peer's index that is no whole
    // number could be read one way here and another way there.
    const auto vout = WorkerCreatorBtcBtc::ReadFundVout(theirFund.vout.value_or(nlohmann::json()));
    if (verified && vout && *vout < tx->vout.size()) {
        const auto& output = tx->vout[*vout];
        const bool paysContract = PaysScript(
            output, velkor::core::bitcoin::chain::Script::PayToWitnessScriptHash(creator.GetHtlcScript(state, true)));
        const WorkerCreatorBtcBtc::uint256_t amount =
            to->coin_value.ToSmallestUnits(creator.GetTradeAmount(state, to).total_amount);
        verified = paysContract && ToSmallestUnitsRounded(*to, output.value) == amount;
    } else {
        verified = false;
    }
    // The output must be unspent still: one the counterparty refunded already (its lock passed
    // while this side was away) holds nothing to lock against or to redeem.
    if (verified) {
        std::optional<bool> spent;
        try {
            spent = FindOutputSpend(state, *account, creator.GetHtlcScript(state, true), txid, uint32_t(*vout),
                                    [](const velkor::core::bitcoin::electrum::TransactionVerbose&) { return true; },
                                    std::nullopt)
                        .has_value();
        } catch (const std::runtime_error&) {
            // Not asked: looked at again on the next pass.
            return false;
        }
        verified = !*spent;
    }
    // The output is this swap's alone: one another swap of the wallet names as its funding too
    // would be taken as payment twice.
    if (verified && !ClaimForSwap(state, {SwapClaims::Funding(txid, *vout)})) {
        AppendSwapLog(swap, SwapLog::kFailure, kFundingHeldElsewhere);
        verified = false;
    }
    const std::string prefix = creator.GetTradeSideName(state, true) + " " + to->code;
    // Only what was checked enters the chain record: the index verified is the index spent.
    LegTransaction::Update(swap.GetBlockchainState().data, counterparty, LegTransaction::kFund, [&](LegTransaction& fund) {
        fund.txid = verified ? theirFund.txid : std::nullopt;
        fund.vout = verified ? std::optional<nlohmann::json>(nlohmann::json(*vout)) : std::nullopt;
        fund.address = verified ? theirFund.address : std::nullopt;
    });
    if (!verified) {
        SendChainNotice(state, {{"status", "failed"}}, track.verdict_action);
        AppendSwapLog(swap, SwapLog::kFailure, prefix + " fund transaction not verified");
        SaveAndSignal(state, SwapOf(state));
        // Alice's coins are locked and come back at her lock; Bob has locked nothing yet.
        if (role == Role::Alice) {
            return track.refund(state);
        }
        creator.UpdateSwapProgress(state, roads::kNoSwap, roadpoints::kFinish);
        SaveAndSignal(state, SwapOf(state));
        return state.SetNextState(track.end);
    }
    // Error processing redeems the counterparty's script only once it was found sound here.
    SetJsonValue(swap.GetBlockchainState().data, counterparty, "fund-verified", true);
    SendFundVerified(state, track.verdict_action);
    AppendSwapLog(swap, SwapLog::kStepReached, prefix + " fund transaction verified");
    SaveAndSignal(state, SwapOf(state));
    if (role == Role::Alice) {
        return state.SetNextState(track.alice_verified);
    }
    return track.bob_verified(state);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1::btcbtc
