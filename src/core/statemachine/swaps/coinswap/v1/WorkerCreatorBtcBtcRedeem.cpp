#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"

#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/Script.h"
#include "core/bitcoin/electrum/ScriptHash.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/coins/Coin.h"
#include "core/private/crypto/Crypto.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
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
#include <stdexcept>

// Redeem: Alice takes Bob's contract with her secret; Bob finds the secret in Alice's redeem on
// his own chain and takes Alice's contract with it.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

constexpr int64_t kRedeemSendPaceMs = 10'000;
constexpr int64_t kRedeemWaitConfirmPaceMs = 30'000;
constexpr int64_t kRedeemScanPaceMs = 60'000;
constexpr int64_t kRedeemWaitScanPaceMs = 600'000;

bool SpendsOutpoint(const velkor::core::bitcoin::electrum::VinElement& input, const std::string& txid, uint32_t vout) {
    return input.vout == static_cast<int64_t>(vout) && velkor::utils::ToLower(input.txid) == velkor::utils::ToLower(txid);
}

// Both contracts are spent by the counterparty: nothing is left to take. Recorded, so that the
// error branch ends the swap instead of trying the redeem again.
bool CounterpartyTookBoth(const WorkerCreatorBtcBtc& creator, IState& state) {
    CoinSwap& swap = SwapOf(state);
    const auto to = creator.GetToCoin(state);
    const std::string own = creator.GetSwapRoleName(state, false);
    LegTransaction redeem = LegTransaction::Read(swap.GetBlockchainState().data, own, LegTransaction::kRedeem);
    if (!redeem.lost_timestamp_ms) {
        redeem.lost_timestamp_ms = SwapClock::NowMs();
        redeem.Write(swap.GetBlockchainState().data, own, LegTransaction::kRedeem);
        AppendSwapLog(swap, SwapLog::kFailure,
            creator.GetTradeSideName(state, true) + " " + (to ? to->code : std::string()) + " contract is already spent");
    }
    SaveAndSignal(state, swap);
    return state.SetNextState(states::kXxxRedeemError);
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
        btcbtc::AdoptSpend(state, own, LegTransaction::kRedeem, *spend);
        return TheirContract::Ours;
    }
    return TheirContract::Lost;
}

// The counterparty took its contract back, so this side's redeem can never go out or confirm: the
// own contract is refunded, or, when the counterparty took that too, nothing is left.
bool GiveUpRedeem(const WorkerCreatorBtcBtc& creator, IState& state, const std::string& own) {
    btcbtc::DropRecorded(state, own, LegTransaction::kRedeem);
    if (LegTransaction::Read(SwapOf(state).GetBlockchainState().data, creator.GetSwapRoleName(state, true),
                             LegTransaction::kRedeem)
            .txid) {
        return CounterpartyTookBoth(creator, state);
    }
    return btcbtc::StartRefund(state);
}

bool RefundIfLocktimeExpired(const WorkerCreatorBtcBtc& creator, IState& state) {
    const Role role = btcbtc::RoleOf(state);
    if (role == Role::Alice || !creator.IsLocktimeExpired(state, role)) {
        return false;
    }
    return btcbtc::StartRefund(state);
}

}  // namespace

std::optional<WorkerCreatorBtcBtc::Bytes> WorkerCreatorBtcBtc::FindRedeemSecret(
    const velkor::core::bitcoin::electrum::TransactionVerbose& tx, const std::string& fundTxid, uint32_t fundVout,
    const Bytes& secretHash) {
    for (const auto& input : tx.vin) {
        if (!SpendsOutpoint(input, fundTxid, fundVout) || !input.txinwitness) {
            continue;
        }
        // The contract checks only the size and the hash of the secret: where the spender puts
        // it among the other items is not bound by the chain's rules, so every item is tried.
        for (const std::string& item : *input.txinwitness) {
            if (item.size() != 64 || !velkor::utils::IsHex(item)) {
                continue;
            }
            const Bytes candidate = velkor::utils::FromHex(item);
            const auto digest = velkor::core::crypto::Sha256(candidate);
            if (Bytes(digest.begin(), digest.end()) == secretHash) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

bool WorkerCreatorBtcBtc::IsRedeemTimeLeft(IState& state) const {
    const auto timings = GetTimings(state);
    // The redeem must be mined before Bob's lock passes, or Bob could take his coins back and,
    // with the secret it reveals, Alice's too. A margin as long as Bob's whole lock would leave
    // no moment to redeem, so it is at most half of it.
    const int64_t margin = std::min<int64_t>(timings.btc_btc_spare_locktime, timings.btc_btc_locktime_2 / 2);
    const int64_t bobLock = GetJsonUInt(SwapOf(state).GetCommunication().data, "bob", "locktime-expiration");
    return SwapClock::NowMs() / 1000 + margin <= bobLock;
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeem() const {
    return [](IState& state) { return state.SetNextState(btcbtc::RoleOf(state) == Role::Alice ? states::kXxxRedeemSend : states::kXxxRedeemScan); };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemSend() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        return OrGoTo(state, states::kXxxRedeemError, [&] {
            CoinSwap& swap = SwapOf(state);
            const Role role = btcbtc::RoleOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            const std::string counterparty = creator.GetSwapRoleName(state, true);
            // Once the counterparty has taken this side's contract, redeeming the other one is
            // the only way left, whatever the time.
            const bool ownContractTaken =
                LegTransaction::Read(swap.GetBlockchainState().data, counterparty, LegTransaction::kRedeem).txid.has_value();
            const bool pending = btcbtc::IsPending(state, own, LegTransaction::kRedeem);
            // Otherwise the redeem has its time: until this side's lock passes, and for Alice
            // only while Bob's lock leaves room for it to be mined. A redeem refused for whatever
            // reason is not tried after that: the own contract is refunded instead.
            const bool timeOver = !ownContractTaken && (creator.IsLocktimeExpired(state, role) ||
                                                        (role == Role::Alice && !creator.IsRedeemTimeLeft(state)));
            if (timeOver && !pending) {
                return btcbtc::StartRefund(state);
            }
            if (!HelperOf(state).CheckInterval(own, "redeem-send", kRedeemSendPaceMs, swap)) {
                return false;
            }
            const auto to = creator.GetToCoin(state);
            auto* account = btcbtc::AccountOf(state, to);
            if (account == nullptr) {
                return state.SetNextState(states::kXxxRedeemError);
            }
            btcbtc::SendOutcome outcome;
            if (timeOver) {
                try {
                    // A recorded redeem not known to be out. Sent now it could show the secret too
                    // late; unless the network has it already, it is given up for the refund.
                    if (!btcbtc::MarkSentIfKnown(state, *account, own, LegTransaction::kRedeem)) {
                        btcbtc::DropRecorded(state, own, LegTransaction::kRedeem);
                        return btcbtc::StartRefund(state);
                    }
                } catch (const std::exception& e) {
                    VLOG_ERROR(velkor::log::Main) << "Redeem transaction not sent: " << e.what();
                    return false;
                }
                outcome.sent = true;
                outcome.txid = LegTransaction::Read(swap.GetBlockchainState().data, own, LegTransaction::kRedeem)
                                   .txid.value_or(std::string());
            } else {
                const auto attempt = btcbtc::SendContractSpend(state, *account, own, LegTransaction::kRedeem, "redeem-tx");
                switch (attempt.status) {
                case btcbtc::SpendAttempt::Status::NoParameters:
                    return state.SetNextState(states::kXxxRedeemError);
                case btcbtc::SpendAttempt::Status::NotSent:
                    return false;
                case btcbtc::SpendAttempt::Status::Tried:
                    outcome = attempt.outcome;
                    break;
                }
            }
            if (!outcome.sent) {
                // A refusal's wording differs from node to node: the chain tells whether the
                // contract output is gone and to whom.
                switch (FollowTheirContract(creator, state, own)) {
                case TheirContract::Open:
                    return false;
                case TheirContract::Lost:
                    return GiveUpRedeem(creator, state, own);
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
            btcbtc::LogBroadcast(state, false, to, LegTransaction::kRedeem, outcome.txid);
            SaveAndSignal(state, SwapOf(state));
            return state.SetNextState(states::kXxxRedeemWaitConfirm);
        });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemWaitConfirm() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        return OrGoTo(state, states::kXxxRedeemError, [&] {
            CoinSwap& swap = SwapOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            if (!HelperOf(state).CheckInterval(own, "redeem-wait-confirm", kRedeemWaitConfirmPaceMs, swap)) {
                return false;
            }
            const auto to = creator.GetToCoin(state);
            auto* account = btcbtc::AccountOf(state, to);
            if (account == nullptr) {
                return state.SetNextState(states::kXxxRedeemError);
            }
            const auto poll = btcbtc::PollRecordedConfirmation(state, *account, own, LegTransaction::kRedeem,
                                                               creator.GetCoinConfirmations(state, to).redeem, false);
            if (poll.status != btcbtc::ConfirmationPoll::Status::Confirmed) {
                if (poll.known) {
                    btcbtc::BumpFeeIfStuck(state, *account, own, LegTransaction::kRedeem, "redeem-tx");
                    return false;
                }
                // The server does not know the redeem. Should the chain show the contract spent by
                // another transaction (the counterparty refunded it), the redeem can never confirm,
                // and waiting for it would outlive every lock.
                if (FollowTheirContract(creator, state, own) == TheirContract::Lost) {
                    return GiveUpRedeem(creator, state, own);
                }
                return false;
            }
            const auto redeemTxid =
                LegTransaction::Read(swap.GetBlockchainState().data, own, LegTransaction::kRedeem).txid;
            const nlohmann::json data = {{"status", "success"},
                                         {"redeem-txid", redeemTxid ? nlohmann::json(*redeemTxid) : nlohmann::json()}};
            btcbtc::SendChainNotice(state, data, actions::kXxxRedeemSend);
            btcbtc::LogConfirmed(state, to, LegTransaction::kRedeem, poll.confirmations);
            SaveAndSignal(state, SwapOf(state));
            return state.SetNextState(states::kXxxRedeemSuccess);
        });
    };
}

bool WorkerCreatorBtcBtc::TakeRedeemSecret(IState& state, const velkor::core::bitcoin::electrum::TransactionVerbose& tx,
                                           const std::string& shownTxid) const {
    CoinSwap& swap = SwapOf(state);
    const std::string own = GetSwapRoleName(state, false);
    const std::string counterparty = GetSwapRoleName(state, true);
    nlohmann::json& chain = swap.GetBlockchainState().data;
    nlohmann::json& communication = swap.GetCommunication().data;
    const std::string fundTxid = LegTransaction::Read(chain, own, LegTransaction::kFund).txid.value();
    const auto fundVout = GetFundVout(state, false);
    const std::string hashText = GetJsonValue(communication, "alice", "secret-hash").get<std::string>();
    if (!fundVout || hashText.size() != 64 || !velkor::utils::IsHex(hashText)) {
        return false;
    }
    const auto secret = FindRedeemSecret(tx, fundTxid, *fundVout, velkor::utils::FromHex(hashText));
    if (!secret) {
        return false;
    }
    LegTransaction::Update(chain, counterparty, LegTransaction::kRedeem,
                           [&](LegTransaction& theirRedeem) { theirRedeem.txid = tx.txid; });
    SetJsonString(communication, counterparty, "secret-plain", velkor::utils::ToHex(*secret));
    btcbtc::Save(state);
    btcbtc::LogBroadcast(state, true, GetFromCoin(state), LegTransaction::kRedeem, shownTxid);
    AppendSwapLog(swap, SwapLog::kStepReached, GetTradeSideName(state, false) + " extracted secrets successfully");
    return true;
}

std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> WorkerCreatorBtcBtc::FindContractSpend(
    IState& state, bool counterparty) const {
    const CoinPtr coin = counterparty ? GetToCoin(state) : GetFromCoin(state);
    auto* account = btcbtc::AccountOf(state, coin);
    if (account == nullptr) {
        throw std::runtime_error("no account of the contract's coin");
    }
    const std::string funder = GetSwapRoleName(state, counterparty);
    const std::string fundTxid = LegTransaction::Read(SwapOf(state).GetBlockchainState().data, funder, LegTransaction::kFund)
                                     .txid.value_or(std::string());
    const auto fundVout = GetFundVout(state, counterparty);
    if (fundTxid.empty() || !fundVout) {
        throw std::runtime_error("the contract is not funded");
    }
    // The server lists under the contract's own script every transaction that pays it or spends
    // from it, whatever the spender pays to: the spend is found by the coins, not by an address
    // the peer named.
    const auto output = velkor::core::bitcoin::chain::Script::PayToWitnessScriptHash(GetHtlcScript(state, counterparty));
    const std::string scriptHash = velkor::core::bitcoin::electrum::ScriptHashOf(output);
    const uint32_t vout = *fundVout;
    return account
        ->FindTransaction(
            scriptHash,
            [fundTxid, vout](const velkor::core::bitcoin::electrum::TransactionVerbose& tx) {
                return std::any_of(tx.vin.begin(), tx.vin.end(),
                                   [&](const auto& input) { return SpendsOutpoint(input, fundTxid, vout); });
            },
            std::nullopt)
        .get();
}

std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> WorkerCreatorBtcBtc::FindCounterpartyRedeem(
    IState& state, int64_t minConfirmations) const {
    const CoinSwap& swap = SwapOf(state);
    const std::string own = GetSwapRoleName(state, false);
    const std::string hashText = GetJsonString(swap.GetCommunication().data, "alice", "secret-hash");
    if (hashText.size() != 64 || !velkor::utils::IsHex(hashText)) {
        return std::nullopt;
    }
    const auto spend = FindContractSpend(state, false);
    if (!spend || spend->confirmations.value_or(0) < minConfirmations) {
        return std::nullopt;
    }
    const std::string fundTxid =
        LegTransaction::Read(swap.GetBlockchainState().data, own, LegTransaction::kFund).txid.value_or(std::string());
    if (!FindRedeemSecret(*spend, fundTxid, GetFundVout(state, false).value_or(0), velkor::utils::FromHex(hashText))) {
        return std::nullopt;
    }
    return spend;
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemScan() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        return OrGoTo(state, states::kXxxRedeemError, [&] {
            CoinSwap& swap = SwapOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            if (!HelperOf(state).CheckInterval(own, "redeem-scan", kRedeemScanPaceMs, swap)) {
                return false;
            }
            const auto from = creator.GetFromCoin(state);
            if (btcbtc::AccountOf(state, from) == nullptr) {
                return state.SetNextState(states::kXxxRedeemError);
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
                        return state.SetNextState(states::kXxxRedeemSend);
                    }
                }
            } catch (const std::exception& e) {
                VLOG_ERROR(velkor::log::Main) << "Redeem scan failed: " << e.what();
            }
            if (RefundIfLocktimeExpired(creator, state)) {
                return true;
            }
            return state.SetNextState(states::kXxxRedeemWait);
        });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemWait() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        return OrGoTo(state, states::kXxxRedeemError, [&] {
            CoinSwap& swap = SwapOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            const std::string counterparty = creator.GetSwapRoleName(state, true);
            nlohmann::json data;
            switch (btcbtc::ReceiveAction(state, actions::kXxxRedeemSend, data)) {
            case btcbtc::Received::None:
                if (RefundIfLocktimeExpired(creator, state)) {
                    return true;
                }
                if (HelperOf(state).CheckInterval(own, "redeem-scan", kRedeemWaitScanPaceMs, swap)) {
                    return state.SetNextState(states::kXxxRedeemScan);
                }
                return false;
            case btcbtc::Received::Unreadable:
                return state.SetNextState(states::kXxxRedeemError);
            case btcbtc::Received::Data:
                break;
            }
            const auto from = creator.GetFromCoin(state);
            if (!data.is_object() || !JsonEqualsString(data.value("status", nlohmann::json()), "success")) {
                AppendSwapLog(swap, SwapLog::kFailure,
                    creator.GetTradeSideName(state, true) + " " + (from ? from->code : std::string()) +
                        " refund transaction failed");
                SaveAndSignal(state, SwapOf(state));
                return false;
            }
            auto* account = btcbtc::AccountOf(state, from);
            if (account == nullptr) {
                return state.SetNextState(states::kXxxRedeemError);
            }
            const nlohmann::json received = data.value("redeem-txid", nlohmann::json());
            // The id the counterparty names is kept only as a text; whether it shows the secret is
            // asked of the chain below.
            LegTransaction::Update(swap.GetBlockchainState().data, counterparty, LegTransaction::kRedeem,
                                   [&](LegTransaction& theirRedeem) {
                                       theirRedeem.txid = received.is_string()
                                                              ? std::optional<std::string>(received.get<std::string>())
                                                              : std::nullopt;
                                   });
            btcbtc::Save(state);
            const auto tx = received.is_string() ? btcbtc::RequestTransaction(*account, received.get<std::string>())
                                                 : std::nullopt;
            if (tx && creator.TakeRedeemSecret(state, *tx, received.get<std::string>())) {
                SaveAndSignal(state, SwapOf(state));
                return state.SetNextState(states::kXxxRedeemSend);
            }
            if (RefundIfLocktimeExpired(creator, state)) {
                return true;
            }
            return state.SetNextState(states::kXxxRedeemScan);
        });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemSuccess() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kFinish);
        btcbtc::LogTrackEnd(state, creator.GetToCoin(state), "redeeming", false);
        return state.SetNextState(states::kXxxEnd);
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRedeemError() const {
    return [](IState& state) {
        btcbtc::LogTrackEnd(state, WorkerCreatorBtcBtc().GetToCoin(state), "redeeming", true);
        return state.SetNextState(states::kSetErrorState);
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
