#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"

#include "core/IWalletContext.h"
#include "core/accounts/IAccount.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/orders/IOrder.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/EthTransactionCheck.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtcSteps.h"
#include "core/swaps/FeeCalculator.h"
#include "core/swaps/SwapContractCheck.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/swaps/coinswap/SwapRoadMap.h"
#include "core/swaps/coinswap/SwapRoadPoint.h"
#include "core/trades/ITrade.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::coins::CoinType;
using velkor::core::swaps::SwapRoadMap;
using velkor::core::swaps::SwapRoadPoint;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

// The contract window stored under "alice" as decimal seconds; absent or empty reads as 0.
WorkerCreatorXmrEth::uint256_t XmrEthStoredWindow(IState& state, const char* key) {
    const std::string text = GetJsonString(SwapOf(state).GetBlockchainState().data, "alice", key);
    if (text.empty()) {
        return 0;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            throw std::runtime_error("Unexpected character encountered in input.");
        }
    }
    return WorkerCreatorXmrEth::uint256_t(text);
}

// How often the error path asks the node whether a funding call can still be mined.
constexpr int64_t kXmrEthSettledCheckMs = 10000;
// The contract calls at distinct nonces each funding step may send.
constexpr int64_t kXmrEthFundingAttempts = 5;

// The swap engine's clock, which every time-out of a swap reads.
WorkerCreatorXmrEth::uint256_t XmrEthNowSec() {
    return WorkerCreatorXmrEth::uint256_t(SwapClock::NowMs() / 1000);
}

// Logs the failure of a phase as an error entry of the swap and ends the phase in the error path.
WorkerCreator::Handler XmrEthFailPhase(const char* next, bool xxxCoin, const char* suffix) {
    return [next, xxxCoin, suffix](IState& state) {
        const WorkerCreatorXmrEth creator;
        const auto coin = xxxCoin ? creator.GetXxxCoin(state) : creator.GetXmrCoin(state);
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kFailure, (coin ? coin->code : std::string()) + suffix);
        SaveAndSignal(state, swap);
        return state.SetNextState(next);
    };
}

// Logs the end of a phase, marks it on the swap card's road and moves on, with the status text
// when given.
WorkerCreator::Handler XmrEthCompletePhase(bool xxxCoin, const char* suffix, const char* road, const char* point,
                                           const char* next, const char* status) {
    return [=](IState& state) {
        const WorkerCreatorXmrEth creator;
        const auto coin = xxxCoin ? creator.GetXxxCoin(state) : creator.GetXmrCoin(state);
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kStepReached, (coin ? coin->code : std::string()) + suffix);
        creator.UpdateSwapProgress(state, road, point);
        SaveAndSignal(state, swap);
        return status == nullptr ? state.SetNextState(next) : creator.SetNextState(state, next, std::string(status));
    };
}

}  // namespace

bool HasSetReadySucceeded(const IState& state) {
    const auto history = SwapOf(state).GetStatesData("state-machine-history");
    if (!history) {
        return false;
    }
    for (const nlohmann::json& name : *history) {
        if (JsonEqualsString(name, states::kXxxSetReadySuccess) || JsonEqualsString(name, states::kXmrSetReadySuccess)) {
            return true;
        }
    }
    return false;
}

bool WorkerCreatorXmrEth::SetPrevState(IState& state, const std::string& name,
                                       const std::optional<std::string>& status) const {
    return WorkerCreatorCommon().SetPrevState(state, name, status);
}

bool WorkerCreatorXmrEth::SetNextState(IState& state, const std::string& name,
                                       const std::optional<std::string>& status) const {
    return WorkerCreatorCommon().SetNextState(state, name, status);
}

// The frame of the swap.

WorkerCreator::Handler WorkerCreatorXmrEth::StartSwap() const {
    return [](IState& state) {
        xmrbtc::SignalSideAction(state, "-started");
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kStepReached, "Start swap");
        SaveAndSignal(state, swap);
        return state.SetNextState(swap.GetRole() == Role::Alice ? states::kXxxStart : states::kXmrStart);
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::EndSwap() const {
    return [](IState& state) {
        xmrbtc::SignalSideAction(state, SwapOf(state).IsErrorMode() ? "-error" : "-finished");
        return state.SetNextState(states::kSwapKeysFree);
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::SetSwapRoles() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetErrorState, [&state] {
            CoinSwap& swap = SwapOf(state);
            const Context& context = ContextOf(state);
            if (context.wallet == nullptr || !swap.ResolveCoins(context.WalletContext()->GetCoins())) {
                return state.SetNextState(states::kSetErrorState);
            }
            const auto alpha = swap.GetAlphaCoin();
            const auto beta = swap.GetBetaCoin();
            if (!alpha || !beta) {
                return state.SetNextState(states::kSetErrorState);
            }
            const std::string own = HelperOf(state).OwnAddress();
            const auto& trade = swap.GetTrade();
            const auto& maker = trade->GetMakerOrder();
            const auto& taker = trade->GetTakerOrder();
            velkor::core::orders::OrderPtr order;
            if (!own.empty() && maker && maker->GetMaker().network_address == own) {
                order = maker;
            } else if (!own.empty() && taker && taker->GetMaker().network_address == own) {
                order = taker;
            } else {
                return state.SetNextState(states::kSetErrorState);
            }
            // Alice buys Monero or, which is the same, sells the Ethereum-side asset.
            const bool buy = order->GetOperation() == velkor::core::orders::OrderOperation::Buy;
            const bool alphaIsMonero = alpha->coin_type == CoinType::Monero;
            const bool alice = alphaIsMonero == buy;
            swap.SetRole(alice ? Role::Alice : Role::Bob);
            // A buyer gives the beta asset and takes the alpha asset, whichever coin that is.
            swap.SetCommonData("from-coin-uid", (buy ? beta : alpha)->coin_uid);
            swap.SetCommonData("to-coin-uid", (buy ? alpha : beta)->coin_uid);
            const WorkerCreatorXmrEth creator;
            AppendSwapLog(swap, SwapLog::kStepReached, "Swap created, id: " + swap.GetSwapId());
            AppendSwapLog(swap, SwapLog::kStepReached, "Your are " + creator.GetTradeSideName(state, false));
            swap.GetRoadMap() = *creator.InitSwapProgress();
            creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kStart);
            SaveAndSignal(state, swap);
            return state.SetNextState(states::kUtcTimeCheck);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::ProcessErrorState() const {
    return [](IState& state) {
        IStateMachine* machine = state.GetStateMachine();
        if (machine == nullptr) {
            return false;
        }
        // While locked, the handlers run below record what they learn but cannot move the machine.
        machine->SetLocked(true);
        try {
            const WorkerCreatorXmrEth creator;
            CoinSwap& swap = SwapOf(state);
            const nlohmann::json& chain = swap.GetBlockchainState().data;
            const bool alice = swap.GetRole() == Role::Alice;
            const std::string section = alice ? "alice" : "bob";
            const auto holds = [&chain, &section](const std::string& key) {
                return velkor::core::swaps::coinswap::HasSectionKey(chain, section, key);
            };
            const auto confirmed = [&holds](const std::string& kind) {
                return holds(kind + "-txid") && holds(kind + "-tx-confirmations");
            };
            const auto run = [machine](std::initializer_list<const char*> names) {
                for (const char* name : names) {
                    if (const auto target = machine->GetState(name)) {
                        target->Execute();
                    }
                }
            };
            // The whole spend key of the shared Monero wallet, which this side holds only once it
            // took the peer's secret from the peer's spend of the contract swap.
            const auto secretTaken = [&swap, &section] {
                return !GetJsonString(swap.GetCommunication().data, section, "comm-xmr-prv-spend-key").empty();
            };
            // A funding call on record that none has confirmed is followed, however many were
            // sent, until it confirms (the rows above then take the asset back) or nothing sent for
            // it can take effect any more; its hash then goes aside as "<kind>-dropped-txid" and
            // the rows below decide. Ending while the last call could still be mined would leave
            // her asset in the contract, or the tokens in their holder, with nothing watching.
            const auto followFunding = [&](const std::string& kind, const char* waitState) {
                run({waitState});
                if (!holds(kind + "-txid") || confirmed(kind) ||
                    !HelperOf(state).CheckInterval(section, kind + "-settled-check", kXmrEthSettledCheckMs, swap)) {
                    return;
                }
                const std::string txid = GetJsonString(chain, section, kind + "-txid");
                bool settled = false;
                try {
                    settled = IsEthTransactionSettled(section, kind + "-tx", creator.GetXxxAccount(state), swap, txid);
                } catch (...) {
                    settled = false;
                }
                if (settled) {
                    nlohmann::json& record = swap.GetBlockchainState().data[section];
                    record[kind + "-dropped-txid"] = record[kind + "-txid"];
                    record.erase(kind + "-txid");
                    AppendSwapLog(swap, SwapLog::kNotice, "Funding transaction can no longer be mined, txid: " + txid);
                    SaveAndSignal(state, swap);
                }
            };
            // With the attempts at a swap used up (repeated reverting calls only cost gas), and none
            // on record confirmed: a call of them that the chain holds as mined with success is
            // followed again, as it put her asset in the contract; once none can still be mined,
            // the path ends, as nothing more can be done for the swap. While one may still be
            // mined it waits.
            const auto endWithoutSwap = [&]() {
                if (!HelperOf(state).CheckInterval(section, "fund-create-settled-check", kXmrEthSettledCheckMs, swap)) {
                    return false;
                }
                auto& account = creator.GetXxxAccount(state);
                const std::string mined = FindSucceededEthTransaction(section, "fund-create-tx", account, swap);
                if (!mined.empty()) {
                    swap.GetBlockchainState().data[section]["fund-create-txid"] = mined;
                    AppendSwapLog(swap, SwapLog::kNotice, "Funding transaction mined after all, txid: " + mined);
                    SaveAndSignal(state, swap);
                    return false;
                }
                if (!IsEthTransactionSettled(section, "fund-create-tx", account, swap, "")) {
                    return false;
                }
                AppendSwapLog(swap, SwapLog::kNotice, "No funding transaction can be mined any more");
                SaveAndSignal(state, swap);
                return true;
            };
            bool finish = false;
            if (alice) {
                if (confirmed("refund")) {
                    finish = true;
                } else if (holds("refund-txid")) {
                    // Her refund is followed however many were sent: until it confirms her asset
                    // may still be in the contract, and one refused because Bob claimed is set
                    // aside, which leads to his claim and the sweep of the XMR below.
                    run({states::kXxxRefundWaitConfirm});
                } else if (confirmed("redeem")) {
                    finish = true;
                } else if (holds("redeem-txid")) {
                    run({states::kXxxRedeemWaitConfirm});
                } else if (secretTaken()) {
                    // Bob claimed: the XMR is hers to sweep, whatever else she had sent.
                    run({states::kXxxRedeemSend});
                } else if (confirmed("set-ready") || holds("set-ready-txid") || confirmed("fund-create")) {
                    // Her asset is in the contract. Once Bob may claim (the swap ready or the first
                    // window over) she looks for his claim first: it makes the XMR hers, and a
                    // refund would only be refused. After the second window, with no claim found,
                    // she takes the asset back.
                    const bool claimable = confirmed("set-ready") || creator.IsSwapTimeout1Expired(state);
                    if (claimable) {
                        run({states::kXxxRedeemScan});
                        if (secretTaken()) {
                            run({states::kXxxRedeemSend});
                        } else if (creator.IsSwapTimeout2Expired(state)) {
                            run({states::kXxxRefundSend});
                        }
                    } else if (holds("set-ready-txid")) {
                        // Her readiness may still land; until the first window ends nothing else
                        // may go.
                        run({states::kXxxSetReadyWaitConfirm});
                    } else {
                        run({states::kXxxRefundSend});
                    }
                } else if (holds("fund-create-txid")) {
                    followFunding("fund-create", states::kXxxFundCreateWaitConfirm);
                } else if (confirmed("fund-erc20")) {
                    // The tokens are in their holder, which only a swap of them (then refunded)
                    // empties: one is made while attempts are left.
                    if (HelperOf(state).CheckAttempts(section, "fund-create-send", kXmrEthFundingAttempts, swap)) {
                        run({states::kXxxFundCreateSend});
                    } else {
                        finish = endWithoutSwap();
                    }
                } else if (holds("fund-erc20-txid")) {
                    followFunding("fund-erc20", states::kXxxFundErc20WaitConfirm);
                } else if (confirmed("fund-get-asset")) {
                    finish = true;
                } else if (holds("fund-get-asset-txid")) {
                    followFunding("fund-get-asset", states::kXxxFundGetAssetWaitConfirm);
                } else {
                    finish = true;
                }
            } else {
                // Bob's XMR stays locked until his claim confirms or he sweeps it back with the
                // secret Alice's refund shows: the path never ends before one of them.
                const auto scanForRefund = [&] {
                    run({states::kXmrRefundScan});
                    if (secretTaken()) {
                        run({states::kXmrRefundSend});
                    }
                };
                if (confirmed("refund")) {
                    finish = true;
                } else if (holds("refund-txid")) {
                    run({states::kXmrRefundWaitConfirm});
                } else if (confirmed("redeem")) {
                    finish = true;
                } else if (secretTaken()) {
                    // Alice refunded: no claim of his can go through any more.
                    run({states::kXmrRefundSend});
                } else if (holds("redeem-txid")) {
                    // His claim is followed however many were sent; one refused drops its hash
                    // and leaves the lock rows below. Past the second window it can no longer
                    // land, and Alice's refund is what frees the XMR.
                    run({states::kXmrRedeemWaitConfirm});
                    if (creator.IsSwapTimeout2Expired(state)) {
                        scanForRefund();
                    }
                } else if (confirmed("fund")) {
                    scanForRefund();
                    if (!secretTaken() && creator.IsSwapTimeout1Expired(state) && !creator.IsClaimMarginExpired(state) &&
                        creator.MayClaimWithoutReadiness(state)) {
                        run({states::kXmrRedeemSend});
                    }
                } else if (holds("fund-txid")) {
                    run({states::kXmrFundWaitConfirm});
                } else {
                    finish = true;
                }
            }
            machine->SetLocked(false);
            return finish ? state.SetNextState(states::kSwapKeysFree) : false;
        } catch (...) {
            LogHandlerFailure(state, std::current_exception());
        }
        machine->SetLocked(false);
        return false;
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxStart() const {
    return [](IState& state) { return WorkerCreatorXmrEth().SetNextState(state, states::kXxxFund, "Funding"); };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrStart() const {
    return [](IState& state) {
        const WorkerCreatorXmrEth creator;
        creator.UpdateSwapProgress(state, roads::kRedeem, roadpoints::kFund);
        return creator.SetNextState(state, states::kXmrFundWait, "Funding");
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxEnd() const {
    return [](IState& state) { return state.SetNextState(states::kEndSwap); };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrEnd() const {
    return XxxEnd();
}

// The balance check.

WorkerCreator::Handler WorkerCreatorXmrEth::CheckBalance() const {
    return [](IState& state) {
        return OrGoTo(state, states::kCheckBalanceError, [&state] {
            CoinSwap& swap = SwapOf(state);
            const bool alice = swap.GetRole() == Role::Alice;
            // Without the shared swap contract of the asset's network Alice could never lock and
            // Bob never check her lock: the swap ends here, before either side locks anything,
            // and the peer is told at once as for a balance that cannot pay.
            const auto alpha = swap.GetAlphaCoin();
            const auto beta = swap.GetBetaCoin();
            const QString missing =
                alpha && beta ? velkor::core::swaps::MissingSwapContractText(*alpha, *beta) : QString();
            if (!missing.isEmpty()) {
                AppendSwapLog(swap, SwapLog::kFailure, missing.toStdString());
                HelperOf(state).PeerTwoPeerSend(nlohmann::json{{"status", "failed"}},
                                                alice ? actions::kXxxCheckBalance : actions::kXmrCheckBalance, swap, true);
                SaveAndSignal(state, swap);
                return state.SetNextState(states::kCheckBalanceError);
            }
            return state.SetNextState(alice ? states::kXxxCheckBalance : states::kXmrCheckBalance);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxCheckBalance() const {
    return WorkerCreatorCommon().CheckOwnBalance(actions::kXxxCheckBalance, states::kXxxWaitCheckBalance);
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrCheckBalance() const {
    return WorkerCreatorCommon().CheckOwnBalance(actions::kXmrCheckBalance, states::kXmrWaitCheckBalance);
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxWaitCheckBalance() const {
    return WorkerCreatorCommon().WaitPeerBalance(actions::kXmrCheckBalance);
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrWaitCheckBalance() const {
    return WorkerCreatorCommon().WaitPeerBalance(actions::kXxxCheckBalance);
}

// The ends of each phase that fail.

WorkerCreator::Handler WorkerCreatorXmrEth::XxxFundError() const {
    return XmrEthFailPhase(states::kSetErrorState, true, " funding error");
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxSetReadyError() const {
    return XmrEthFailPhase(states::kSetErrorState, true, " set ready error");
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxRedeemError() const {
    return XmrEthFailPhase(states::kSetErrorState, false, " redeem error");
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxRefundError() const {
    return XmrEthFailPhase(states::kSetErrorState, true, " refund error");
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrFundError() const {
    return XmrEthFailPhase(states::kSetErrorState, false, " funding error");
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrSetReadyError() const {
    return XmrEthFailPhase(states::kSetErrorState, true, " set ready error");
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrRedeemError() const {
    return XmrEthFailPhase(states::kSetErrorState, true, " redeem error");
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrRefundError() const {
    return XmrEthFailPhase(states::kSetErrorState, false, " refund error");
}

// The handlers every pair runs.

WorkerCreator::Handler WorkerCreatorXmrEth::SetErrorState() const {
    return WorkerCreatorXmrBtc().SetErrorState();
}

WorkerCreator::Handler WorkerCreatorXmrEth::SetFinishedState() const {
    return WorkerCreatorXmrBtc().SetFinishedState();
}

WorkerCreator::Handler WorkerCreatorXmrEth::WaitSendMessages() const {
    return WorkerCreatorXmrBtc().WaitSendMessages();
}

WorkerCreator::Handler WorkerCreatorXmrEth::Restore() const {
    return WorkerCreatorXmrBtc().Restore();
}

WorkerCreator::Handler WorkerCreatorXmrEth::SwapKeysFree() const {
    return WorkerCreatorXmrBtc().SwapKeysFree();
}

WorkerCreator::Handler WorkerCreatorXmrEth::CheckBalanceSuccess() const {
    return WorkerCreatorXmrBtc().CheckBalanceSuccess();
}

WorkerCreator::Handler WorkerCreatorXmrEth::CheckBalanceError() const {
    return WorkerCreatorXmrBtc().CheckBalanceError();
}

WorkerCreator::Handler WorkerCreatorXmrEth::SetupSwap() const {
    return WorkerCreatorXmrBtc().SetupSwap();
}

WorkerCreator::Handler WorkerCreatorXmrEth::SetupSwapSuccess() const {
    return WorkerCreatorXmrBtc().SetupSwapSuccess();
}

WorkerCreator::Handler WorkerCreatorXmrEth::SetupSwapError() const {
    return WorkerCreatorXmrBtc().SetupSwapError();
}

WorkerCreator::Handler WorkerCreatorXmrEth::SetupCommunicationData() const {
    return WorkerCreatorXmrBtc().SetupCommunicationData();
}

WorkerCreator::Handler WorkerCreatorXmrEth::SetupCommunicationDataSuccess() const {
    return WorkerCreatorXmrBtc().SetupCommunicationDataSuccess();
}

WorkerCreator::Handler WorkerCreatorXmrEth::SetupCommunicationDataError() const {
    return WorkerCreatorXmrBtc().SetupCommunicationDataError();
}

WorkerCreator::Handler WorkerCreatorXmrEth::CommunicationDataWaitAccept() const {
    return WorkerCreatorXmrBtc().CommunicationDataWaitAccept();
}

WorkerCreator::Handler WorkerCreatorXmrEth::CommunicationDataWaitApprove() const {
    return WorkerCreatorXmrBtc().CommunicationDataWaitApprove();
}

// The ends of each phase that succeed.

WorkerCreator::Handler WorkerCreatorXmrEth::XxxFundSuccess() const {
    return XmrEthCompletePhase(true, " funding completed", roads::kRedeem, roadpoints::kSetReady,
                               states::kXxxSetReadySend, "Ready setting");
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrFundSuccess() const {
    return XmrEthCompletePhase(false, " funding completed", roads::kRedeem, roadpoints::kSetReady,
                               states::kXmrSetReadyScan, "Waiting for readiness");
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxSetReadySuccess() const {
    return XmrEthCompletePhase(true, " set ready completed", roads::kRedeem, roadpoints::kRedeem,
                               states::kXxxRedeemScan, "Redeeming");
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrSetReadySuccess() const {
    return XmrEthCompletePhase(true, " set ready completed", roads::kRedeem, roadpoints::kRedeem,
                               states::kXmrRedeemSend, "Redeeming");
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxRedeemSuccess() const {
    return XmrEthCompletePhase(false, " redeeming completed", roads::kRedeem, roadpoints::kFinish,
                               states::kXxxEnd, nullptr);
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrRedeemSuccess() const {
    return XmrEthCompletePhase(true, " redeeming completed", roads::kRedeem, roadpoints::kFinish,
                               states::kXmrEnd, nullptr);
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxRefundSuccess() const {
    return XmrEthCompletePhase(true, " refunding completed", roads::kRefund, roadpoints::kFinish,
                               states::kXxxEnd, nullptr);
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrRefundSuccess() const {
    return XmrEthCompletePhase(false, " refunding completed", roads::kRefund, roadpoints::kFinish,
                               states::kXmrEnd, nullptr);
}

// Progress, coins and the contract's windows.

std::shared_ptr<SwapRoadMap> WorkerCreatorXmrEth::InitSwapProgress() const {
    using State = SwapRoadPoint::State;
    const SwapRoadPoint finish = MakeRoadPoint(State::Next, roadpoints::kFinish, "Finished");
    const SwapRoadPoint refund = MakeRoadPoint(State::Next, roadpoints::kRefund, "Refunding", {finish});
    const SwapRoadPoint redeem = MakeRoadPoint(State::Next, roadpoints::kRedeem, "Redeeming", {finish});
    const SwapRoadPoint setReady =
        MakeRoadPoint(State::Next, roadpoints::kSetReady, "Set ready", {redeem, refund});
    const SwapRoadPoint fund =
        MakeRoadPoint(State::Next, roadpoints::kFund, "Funding", {setReady, redeem, refund});
    const SwapRoadPoint transfer =
        MakeRoadPoint(State::Next, roadpoints::kTransferErc20, "Transfer ERC20", {fund});
    const SwapRoadPoint getAsset = MakeRoadPoint(State::Next, roadpoints::kGetAsset, "Get asset", {transfer});
    const SwapRoadPoint start =
        MakeRoadPoint(State::Current, roadpoints::kStart, "Started", {fund, getAsset, finish});
    return std::make_shared<SwapRoadMap>(start);
}

bool WorkerCreatorXmrEth::UpdateSwapProgress(IState& state, const std::string& road, const std::string& point) const {
    using State = SwapRoadPoint::State;
    using velkor::core::coins::TokenStandard;
    using velkor::core::coins::TokenType;
    RoadPoints points;
    if (road == roads::kRedeem || road == roads::kRefund) {
        points = {{roadpoints::kStart, State::Next},         {roadpoints::kGetAsset, State::Next},
                  {roadpoints::kTransferErc20, State::Next}, {roadpoints::kFund, State::Next},
                  {roadpoints::kSetReady, State::Next},      {road, State::Next},
                  {roadpoints::kFinish, State::Next}};
        bool token = false;
        if (SwapOf(state).GetRole() == Role::Alice) {
            const auto coin = GetXxxCoin(state);
            if (!coin) {
                return false;
            }
            if (coin->token_type == TokenType::Token && coin->token_standard == TokenStandard::ERC20) {
                token = true;
            } else if (coin->token_type != TokenType::Native || coin->token_standard != TokenStandard::None) {
                return false;
            }
        }
        if (!token) {
            RemoveRoadPoints(points, {roadpoints::kGetAsset, roadpoints::kTransferErc20});
        }
        const int at = FindRoadPointIndex(points, point);
        if (at > FindRoadPointIndex(points, roadpoints::kSetReady) && !HasSetReadySucceeded(state)) {
            RemoveRoadPoints(points, {roadpoints::kSetReady});
        }
    } else if (road == roads::kNoSwap) {
        points = {{roadpoints::kStart, State::Next}, {roadpoints::kFinish, State::Next}};
    } else {
        return false;
    }
    const int index = FindRoadPointIndex(points, point);
    if (index < 0) {
        return false;
    }
    for (int i = 0; i < index; ++i) {
        points[size_t(i)].second = State::Previous;
    }
    points[size_t(index)].second =
        point == roadpoints::kFinish || index == 0 ? State::Previous : State::Current;
    auto& roadMap = SwapOf(state).GetRoadMap();
    return roadMap.SetCurrentRoad(GetRoadPointNames(points)) && roadMap.SetPointStates(points);
}

bool WorkerCreatorXmrEth::TurnTo(IState& state, const char* road, const char* point, const char* next,
                                 const char* status) const {
    UpdateSwapProgress(state, road, point);
    return SetNextState(state, next, std::string(status));
}

bool WorkerCreatorXmrEth::TakePeerAction(IState& state, const char* action, nlohmann::json& data) const {
    return ReceiveAction(state, action, data) == Received::Data;
}

WorkerCreatorXmrEth::CoinPtr WorkerCreatorXmrEth::GetXxxCoin(IState& state) const {
    const CoinSwap& swap = SwapOf(state);
    const auto& alpha = swap.GetAlphaCoin();
    return alpha && alpha->coin_type != CoinType::Monero ? alpha : swap.GetBetaCoin();
}

WorkerCreatorXmrEth::CoinPtr WorkerCreatorXmrEth::GetXmrCoin(IState& state) const {
    const CoinSwap& swap = SwapOf(state);
    const auto& alpha = swap.GetAlphaCoin();
    return alpha && alpha->coin_type == CoinType::Monero ? alpha : swap.GetBetaCoin();
}

std::string WorkerCreatorXmrEth::GetTradeSideName(IState& state, bool counterparty) const {
    return WorkerCreatorCommon().GetTradeSideName(state, counterparty);
}

bool WorkerCreatorXmrEth::IsSwapTimeout1Expired(IState& state) const {
    return XmrEthNowSec() >= XmrEthStoredWindow(state, "fund-swap-timeout-1-sec");
}

bool WorkerCreatorXmrEth::IsSwapTimeout1MarginExpired(IState& state) const {
    const uint256_t window = XmrEthStoredWindow(state, "fund-swap-timeout-1-sec");
    const uint256_t margin = GetTimings(state).xmr_eth_refund_margin;
    return window <= margin || XmrEthNowSec() >= window - margin;
}

bool WorkerCreatorXmrEth::IsSwapTimeout2Expired(IState& state) const {
    return XmrEthNowSec() >= XmrEthStoredWindow(state, "fund-swap-timeout-2-sec");
}

WorkerCreatorXmrEth::uint256_t WorkerCreatorXmrEth::ClaimMarginSec(const uint256_t& window1, const uint256_t& window2) {
    return window2 > window1 ? (window2 - window1) / 4 : uint256_t(0);
}

bool WorkerCreatorXmrEth::IsClaimMarginExpired(IState& state) const {
    const uint256_t first = XmrEthStoredWindow(state, "fund-swap-timeout-1-sec");
    const uint256_t second = XmrEthStoredWindow(state, "fund-swap-timeout-2-sec");
    return XmrEthNowSec() + ClaimMarginSec(first, second) >= second;
}

uint32_t WorkerCreatorXmrEth::GetSwapTimeout1Sec() const {
    return 14400;
}

uint32_t WorkerCreatorXmrEth::GetSwapTimeout2Sec() const {
    return 3600;
}

WorkerCreatorXmrEth::uint256_t WorkerCreatorXmrEth::GetAssetPoolSize(IState& state) const {
    const auto& swap = SwapOf(state);
    const auto& alpha = swap.GetAlphaCoin();
    const auto& coin = alpha && alpha->coin_type == CoinType::Ethereum ? alpha : swap.GetBetaCoin();
    auto* wallet = ContextOf(state).WalletContext();
    auto* account = coin && wallet != nullptr ? wallet->FindAccount(coin->coin_uid) : nullptr;
    if (account == nullptr) {
        throw std::runtime_error("invalid account");
    }
    return velkor::core::swaps::GetAssetPoolSize(*account);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
