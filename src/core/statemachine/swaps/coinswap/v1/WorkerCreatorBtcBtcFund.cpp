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

constexpr int64_t kFundVerifyPaceMs = 10'000;

// Gives up before this side funded: the time to fund safely has run out.
bool GiveUp(const WorkerCreatorBtcBtc& creator, IState& state) {
    AppendSwapLog(SwapOf(state), SwapLog::kFailure, "Funds blocking time has expired");
    creator.UpdateSwapProgress(state, roads::kNoSwap, roadpoints::kFinish);
    SaveAndSignal(state, SwapOf(state));
    return state.SetNextState(states::kXxxEnd);
}

// The P2WSH address of a contract on the account's own network.
std::string ContractAddress(velkor::core::accounts::BitcoinAccount& account,
                            const velkor::core::bitcoin::chain::Script& script) {
    const auto program = velkor::core::bitcoin::chain::Script::PayToWitnessScriptHash(script).GetWitnessProgram();
    return program ? velkor::core::bitcoin::chain::EncodeSegwitAddress(account.GetNetworkBech32Hrp(), 0, program->program)
                   : std::string();
}

// An output value in whole coins as smallest units, rounded to the nearest unit: a server that
// lists values through binary floating point must not make an exact amount look one unit short.
uint256_t ToSmallestUnitsRounded(const velkor::core::coins::Coin& coin, const float100_t& wholeCoins) {
    const float100_t half = float100_t(1) / (float100_t(coin.coin_value.small_coins_in_coin) * 2);
    return coin.coin_value.ToSmallestUnits(wholeCoins + half);
}

void TakeFundNotice(const nlohmann::json& notice, LegTransaction& fund) {
    const auto text = [&](const char* key) -> std::optional<std::string> {
        const nlohmann::json value = notice.value(key, nlohmann::json());
        return value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
    };
    fund.txid = text("fund-txid");
    fund.vout = notice.value("fund-vout", nlohmann::json());
    fund.address = text("fund-address");
}

}  // namespace

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFund() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kFund);
        return creator.SetNextState(state, btcbtc::RoleOf(state) == Role::Alice ? states::kXxxFundSend : states::kXxxFundWait, "Funding");
    };
}

namespace {

// The fund track of this pair, in the terms of the HTLC funding every BTC-like funder shares.
btcbtc::HtlcFundTrack FundTrack() {
    btcbtc::HtlcFundTrack track;
    track.wait_confirm = states::kXxxFundWaitConfirm;
    track.wait_verify = states::kXxxFundWaitVerify;
    track.error = states::kXxxFundError;
    track.notice_action = actions::kXxxFundSend;
    track.verdict_action = actions::kXxxFundVerify;
    track.alice_verified = states::kXxxFundWait;
    track.bob_verified = states::kXxxFundSuccess;
    track.refund = states::kXxxRefund;
    track.too_late = [](IState& s) { return WorkerCreatorBtcBtc().IsFundsBlockingTimeExpired(s, btcbtc::RoleOf(s)); };
    track.give_up = [](IState& s) { return GiveUp(WorkerCreatorBtcBtc(), s); };
    track.own_lock_passed = [](IState& s) { return WorkerCreatorBtcBtc().IsLocktimeExpired(s, btcbtc::RoleOf(s)); };
    track.second_lock_seconds = [](IState& s) -> int64_t { return WorkerCreatorBtcBtc().GetTimings(s).btc_btc_locktime_2; };
    track.required_confirmations = [](IState& s) -> int64_t {
        const WorkerCreatorBtcBtc creator;
        return creator.GetCoinConfirmations(s, creator.GetFromCoin(s)).fund;
    };
    return track;
}

}  // namespace

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundSend() const {
    return [](IState& state) {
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

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundWait() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        return OrGoTo(state, states::kXxxFundError, [&] {
            const Role role = btcbtc::RoleOf(state);
            if (role == Role::Alice) {
                if (creator.IsLocktimeExpired(state, Role::Alice)) {
                    return btcbtc::StartRefund(state);
                }
            } else if (creator.IsFundsBlockingTimeExpired(state, role)) {
                return GiveUp(creator, state);
            }
            nlohmann::json data;
            switch (btcbtc::ReceiveAction(state, actions::kXxxFundSend, data)) {
            case btcbtc::Received::None:
                return false;
            case btcbtc::Received::Unreadable:
                return state.SetNextState(states::kXxxFundError);
            case btcbtc::Received::Data:
                break;
            }
            CoinSwap& swap = SwapOf(state);
            const std::string counterparty = creator.GetSwapRoleName(state, true);
            const auto to = creator.GetToCoin(state);
            const std::string prefix = creator.GetTradeSideName(state, true) + " " + (to ? to->code : "");
            if (!data.is_object() || !JsonEqualsString(data.value("status", nlohmann::json()), "success")) {
                AppendSwapLog(swap, SwapLog::kFailure, prefix + " fund transaction failed");
                SaveAndSignal(state, SwapOf(state));
                return state.SetNextState(states::kXxxFundError);
            }
            nlohmann::json& communication = swap.GetCommunication().data;
            const nlohmann::json locktime = data.value("locktime-expiration", nlohmann::json());
            // Alice's lock time was checked at setup; a funding under another lock time is not
            // the contract Bob agreed to.
            if (role == Role::Bob && locktime != GetJsonValue(communication, counterparty, "locktime-expiration")) {
                AppendSwapLog(swap, SwapLog::kFailure, prefix + " fund transaction has another lock time than agreed");
                SaveAndSignal(state, SwapOf(state));
                return state.SetNextState(states::kXxxFundError);
            }
            SetJsonValue(communication, counterparty, "locktime-expiration", locktime);
            LegTransaction::Update(swap.GetBlockchainState().data, counterparty, LegTransaction::kFund,
                                   [&](LegTransaction& fund) { TakeFundNotice(data, fund); });
            btcbtc::Save(state);
            const std::string txid = data.value("fund-txid", nlohmann::json()).get<std::string>();
            btcbtc::LogBroadcast(state, true, to, LegTransaction::kFund, txid);
            SaveAndSignal(state, SwapOf(state));
            return state.SetNextState(states::kXxxFundVerify);
        });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundVerify() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        return OrGoTo(state, states::kXxxFundError, [&] {
            CoinSwap& swap = SwapOf(state);
            const Role role = btcbtc::RoleOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            const std::string counterparty = creator.GetSwapRoleName(state, true);
            // A counterparty that names a fund which never confirms must not hold this side for
            // ever: Alice, whose contract is funded, refunds once her lock time has passed; Bob,
            // who has not funded, gives up once funding is no longer safe.
            if (role == Role::Alice && creator.IsLocktimeExpired(state, Role::Alice)) {
                return btcbtc::StartRefund(state);
            }
            if (role != Role::Alice && creator.IsFundsBlockingTimeExpired(state, role)) {
                return GiveUp(creator, state);
            }
            if (!HelperOf(state).CheckInterval(own, "fund-verify", kFundVerifyPaceMs, swap)) {
                return false;
            }
            const auto to = creator.GetToCoin(state);
            auto* account = btcbtc::AccountOf(state, to);
            if (account == nullptr) {
                return state.SetNextState(states::kXxxFundError);
            }
            const LegTransaction theirFund =
                LegTransaction::Read(swap.GetBlockchainState().data, counterparty, LegTransaction::kFund);
            const nlohmann::json& communication = swap.GetCommunication().data;
            const std::string txid = theirFund.txid.value();
            const auto tx = btcbtc::RequestTransaction(*account, txid);
            if (!tx || tx->confirmations.value_or(0) < creator.GetCoinConfirmations(state, to).fund) {
                return false;
            }
            bool verified = true;
            if (role == Role::Alice) {
                const int64_t mine = GetJsonUInt(communication, own, "locktime-expiration");
                const int64_t theirs = GetJsonUInt(communication, counterparty, "locktime-expiration");
                verified = mine > theirs && mine - theirs >= creator.GetTimings(state).btc_btc_locktime_2;
            }
            verified = verified && velkor::utils::ToLower(tx->txid) == velkor::utils::ToLower(txid);
            const std::string address = velkor::utils::ToLower(theirFund.address.value_or(std::string()));
            verified = verified && !address.empty() &&
                       velkor::utils::ToLower(ContractAddress(*account, creator.GetHtlcScript(state, true))) == address;
            // The index checked here is the one the redeem spends: a peer's index that is no whole
            // number could be read one way here and another way there.
            const auto vout = creator.GetFundVout(state, true);
            if (verified && vout && *vout < tx->vout.size()) {
                const auto& output = tx->vout[*vout];
                const bool paysContract = btcbtc::PaysScript(
                    output, velkor::core::bitcoin::chain::Script::PayToWitnessScriptHash(creator.GetHtlcScript(state, true)));
                const uint256_t amount = to->coin_value.ToSmallestUnits(creator.GetTradeAmount(state, to).total_amount);
                verified = paysContract && ToSmallestUnitsRounded(*to, output.value) == amount;
            } else {
                verified = false;
            }
            const std::string prefix = creator.GetTradeSideName(state, true) + " " + to->code;
            if (!verified) {
                btcbtc::SendChainNotice(state, {{"status", "failed"}}, actions::kXxxFundVerify);
                AppendSwapLog(swap, SwapLog::kFailure, prefix + " fund transaction not verified");
                SaveAndSignal(state, SwapOf(state));
                return state.SetNextState(states::kXxxFundError);
            }
            btcbtc::SendChainNotice(state, {{"status", "verified"}}, actions::kXxxFundVerify);
            AppendSwapLog(swap, SwapLog::kStepReached, prefix + " fund transaction verified");
            SaveAndSignal(state, SwapOf(state));
            if (role == Role::Alice) {
                return state.SetNextState(states::kXxxFundSuccess);
            }
            creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kFund);
            return creator.SetNextState(state, states::kXxxFundSend, "Funding");
        });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundSuccess() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kRedeem);
        btcbtc::LogTrackEnd(state, creator.GetFromCoin(state), "funding", false);
        return creator.SetNextState(state, states::kXxxRedeem, "Redeeming");
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxFundError() const {
    return [](IState& state) {
        btcbtc::LogTrackEnd(state, WorkerCreatorBtcBtc().GetFromCoin(state), "funding", true);
        return state.SetNextState(states::kSetErrorState);
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
