#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"

#include "app/utils/Log.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/coins/Coin.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/transaction/BtcBuildParams.h"
#include "core/transaction/BtcBuildResult.h"

#include <nlohmann/json.hpp>

// Refund: a side whose lock time has passed takes its own contract back.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapLog;

constexpr int64_t kRefundSendPaceMs = 10'000;
constexpr int64_t kRefundWaitConfirmPaceMs = 30'000;

}  // namespace

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefund() const {
    return [](IState& state) { return state.SetNextState(states::kXxxRefundSend); };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefundSend() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        return OrGoTo(state, states::kXxxRefundError, [&] {
            CoinSwap& swap = SwapOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            if (!HelperOf(state).CheckInterval(own, "refund-send", kRefundSendPaceMs, swap)) {
                return false;
            }
            const auto from = creator.GetFromCoin(state);
            auto* account = btcbtc::AccountOf(state, from);
            if (account == nullptr) {
                return state.SetNextState(states::kXxxRefundError);
            }
            // Before a refund is tried, the chain is asked who spent the contract: after a long
            // time offline the counterparty's redeem may be there, and its secret takes the other
            // contract. A node's refusal text alone cannot tell a spent contract from a passing
            // fault, and its wording differs from node to node.
            std::optional<velkor::core::bitcoin::electrum::TransactionVerbose> spend;
            try {
                spend = creator.FindContractSpend(state, false);
            } catch (const std::exception& e) {
                VLOG_ERROR(velkor::log::Main) << "Refund not tried, the contract not followed: " << e.what();
                return false;
            }
            if (spend) {
                if (creator.TakeRedeemSecret(state, *spend, spend->txid)) {
                    if (LegTransaction::Read(swap.GetBlockchainState().data, own, LegTransaction::kRefund).txid) {
                        btcbtc::DropRecorded(state, own, LegTransaction::kRefund);
                    }
                    SaveAndSignal(state, SwapOf(state));
                    creator.UpdateSwapProgress(state, "redeem", "redeem");
                    return creator.SetNextState(state, states::kXxxRedeem, "Redeeming");
                }
                // Spent without the secret: through the time branch, which only this side's key
                // signs; a refund of an earlier attempt is out.
                btcbtc::AdoptSpend(state, own, LegTransaction::kRefund, *spend);
                btcbtc::LogBroadcast(state, false, from, LegTransaction::kRefund, spend->txid);
                SaveAndSignal(state, SwapOf(state));
                return state.SetNextState(states::kXxxRefundWaitConfirm);
            }
            const auto attempt = btcbtc::SendContractSpend(state, *account, own, LegTransaction::kRefund, "refund-tx");
            if (attempt.status == btcbtc::SpendAttempt::Status::NoParameters) {
                return state.SetNextState(states::kXxxRefundError);
            }
            const btcbtc::SendOutcome& outcome = attempt.outcome;
            if (attempt.status == btcbtc::SpendAttempt::Status::NotSent || !outcome.sent) {
                // Too early for the lock time, a server fault, or the contract spent meanwhile:
                // the next round asks the chain again before anything is sent.
                return false;
            }
            btcbtc::LogBroadcast(state, false, from, LegTransaction::kRefund, outcome.txid);
            SaveAndSignal(state, SwapOf(state));
            return state.SetNextState(states::kXxxRefundWaitConfirm);
        });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefundWaitConfirm() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        return OrGoTo(state, states::kXxxRefundError, [&] {
            CoinSwap& swap = SwapOf(state);
            const std::string own = creator.GetSwapRoleName(state, false);
            if (!HelperOf(state).CheckInterval(own, "refund-wait-confirm", kRefundWaitConfirmPaceMs, swap)) {
                return false;
            }
            const auto from = creator.GetFromCoin(state);
            auto* account = btcbtc::AccountOf(state, from);
            if (account == nullptr) {
                return state.SetNextState(states::kXxxRefundError);
            }
            const auto poll = btcbtc::PollRecordedConfirmation(state, *account, own, LegTransaction::kRefund,
                                                               creator.GetCoinConfirmations(state, from).refund, false);
            if (poll.status != btcbtc::ConfirmationPoll::Status::Confirmed) {
                // Until the refund is mined the counterparty may still redeem with the secret.
                if (poll.known) {
                    btcbtc::BumpFeeIfStuck(state, *account, own, LegTransaction::kRefund, "refund-tx");
                }
                return false;
            }
            btcbtc::LogConfirmed(state, from, LegTransaction::kRefund, poll.confirmations);
            SaveAndSignal(state, SwapOf(state));
            return state.SetNextState(states::kXxxRefundSuccess);
        });
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefundSuccess() const {
    return [](IState& state) {
        const WorkerCreatorBtcBtc creator;
        creator.UpdateSwapProgress(state, "refund", "finish");
        btcbtc::LogTrackEnd(state, creator.GetFromCoin(state), "refunding", false);
        return state.SetNextState(states::kXxxEnd);
    };
}

WorkerCreator::Handler WorkerCreatorBtcBtc::XxxRefundError() const {
    return [](IState& state) {
        btcbtc::LogTrackEnd(state, WorkerCreatorBtcBtc().GetFromCoin(state), "refunding", true);
        return state.SetNextState(states::kSetErrorState);
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
