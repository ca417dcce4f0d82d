#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcEth.h"

#include "core/coins/Coin.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "app/config/SwapTimings.h"
#include "core/statemachine/swaps/coinswap/v1/BtcBtcSwapSupport.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/LegTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/SentEthTransaction.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/Role.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapRoadMap.h"

#include <nlohmann/json.hpp>

// The frame of the BTC-like/Ethereum swap: roles and coins, the balance check, the start of the
// swap proper on this side's track, its end, and the error mode.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::coins::Coin;
using velkor::core::coins::CoinType;
using velkor::core::swaps::MakeRoadPoint;
using velkor::core::swaps::SwapRoadMap;
using velkor::core::swaps::SwapRoadPoint;
using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;

namespace {

bool IsBtcLike(CoinType type) {
    return type == CoinType::Bitcoin || type == CoinType::Orvelle;
}

// A token on an Ethereum chain carries the chain's coin type as well.
bool IsBtcEthPair(const Coin& alpha, const Coin& beta) {
    return (IsBtcLike(alpha.coin_type) && beta.coin_type == CoinType::Ethereum) ||
           (alpha.coin_type == CoinType::Ethereum && IsBtcLike(beta.coin_type));
}

bool LocksEthereumSide(IState& state) {
    return WorkerCreatorBtcEth().GetFromCoinType(state) == static_cast<uint32_t>(CoinType::Ethereum);
}

// What the own section of the chain data holds of a transaction kind: recorded or not, and
// whether its confirmations are recorded.
struct Recorded {
    bool sent = false;
    bool confirmed = false;
};

Recorded RecordedOf(const nlohmann::json& chain, const std::string& section, const std::string& kind) {
    return {JsonHasKey(chain, section, kind + "-txid"), JsonHasKey(chain, section, kind + "-tx-confirmations")};
}

}  // namespace

WorkerCreator::Handler WorkerCreatorBtcEth::SetSwapRoles() const {
    return [](IState& state) {
        return btcbtc::SetSwapRoles(state, IsBtcEthPair, *WorkerCreatorBtcEth().InitSwapProgress());
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::StartSwap() const {
    return [](IState& state) {
        btcbtc::EmitSideAction(state, "-started");
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, velkor::core::swaps::coinswap::SwapLog::kStepReached, "Start swap");
        SaveAndSignal(state, swap);
        return state.SetNextState(LocksEthereumSide(state) ? states::kXxxStart : states::kBtcStart);
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::EndSwap() const {
    return [](IState& state) {
        btcbtc::EmitSideAction(state, SwapOf(state).IsErrorMode() ? "-error" : "-finished");
        return state.SetNextState(states::kSwapKeysFree);
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcStart() const {
    return [](IState& state) { return state.SetNextState(states::kBtcFund); };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcEnd() const {
    return XxxEnd();
}

WorkerCreator::Handler WorkerCreatorBtcEth::CheckBalance() const {
    return [](IState& state) {
        return OrGoTo(state, states::kCheckBalanceError, [&state] {
            return state.SetNextState(LocksEthereumSide(state) ? states::kXxxCheckBalance : states::kBtcCheckBalance);
        });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::BtcCheckBalance() const {
    return WorkerCreatorCommon().CheckOwnBalance(actions::kBtcCheckBalance, states::kBtcWaitCheckBalance);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxCheckBalance() const {
    return WorkerCreatorCommon().CheckOwnBalance(actions::kXxxCheckBalance, states::kXxxWaitCheckBalance);
}

// Each side waits for the verdict sent under the other track's name.
WorkerCreator::Handler WorkerCreatorBtcEth::BtcWaitCheckBalance() const {
    return WorkerCreatorCommon().WaitPeerBalance(actions::kXxxCheckBalance);
}

WorkerCreator::Handler WorkerCreatorBtcEth::XxxWaitCheckBalance() const {
    return WorkerCreatorCommon().WaitPeerBalance(actions::kBtcCheckBalance);
}

// The swap's parameters and their exchange run as for every pair with a BTC-like coin, with this
// pair's lock times and identities of both chains.
WorkerCreator::Handler WorkerCreatorBtcEth::SwapInit() const {
    return [](IState& state) {
        const WorkerCreatorBtcEth creator;
        return btcbtc::InitSwap(state, creator.GetLocktime1(state), creator.GetLocktime2(state));
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::CommunicationDataSendRequest() const {
    return WorkerCreatorBtcBtc().CommunicationDataSendRequest();
}

WorkerCreator::Handler WorkerCreatorBtcEth::CommunicationDataSendResponse() const {
    return WorkerCreatorBtcBtc().CommunicationDataSendResponse();
}

WorkerCreator::Handler WorkerCreatorBtcEth::CommunicationDataWaitRequest() const {
    return WorkerCreatorBtcBtc().CommunicationDataWaitRequest();
}

WorkerCreator::Handler WorkerCreatorBtcEth::CommunicationDataWaitResponse() const {
    return WorkerCreatorBtcBtc().CommunicationDataWaitResponse();
}

WorkerCreator::Handler WorkerCreatorBtcEth::CommunicationDataValidateRequest() const {
    return [](IState& state) {
        return btcbtc::ValidateAliceSetup(state, [](IState& s) { return WorkerCreatorBtcEth().ValidateLocktimes(s); });
    };
}

WorkerCreator::Handler WorkerCreatorBtcEth::CommunicationDataValidateResponse() const {
    return [](IState& state) { return btcbtc::ApproveBobSetup(state); };
}

// In error mode the swap never resumes its track: a transaction this side sent is followed until
// it confirms, a confirmed funding is refunded once this side's own lock time has passed, and only
// when nothing of this side's can still move are the swap keys released. The handlers run here
// record what they learn, but the machine is locked meanwhile, so none of them moves it.
WorkerCreator::Handler WorkerCreatorBtcEth::ProcessErrorState() const {
    return [](IState& state) {
        IStateMachine* machine = state.GetStateMachine();
        if (machine == nullptr) {
            return false;
        }
        machine->SetLocked(true);
        bool release = false;
        try {
            const WorkerCreatorBtcEth creator;
            CoinSwap& swap = SwapOf(state);
            const std::string section = creator.GetSwapRoleName(state, false);
            const nlohmann::json& chain = swap.GetBlockchainState().data;
            const Recorded deploy = RecordedOf(chain, section, "deploy");
            const Recorded fund = RecordedOf(chain, section, "fund");
            const Recorded redeem = RecordedOf(chain, section, "redeem");
            const Recorded refund = RecordedOf(chain, section, "refund");
            const auto run = [machine](const char* name) {
                if (const auto target = machine->GetState(name)) {
                    target->Execute();
                }
            };
            const bool xxx = LocksEthereumSide(state);
            const std::string counterparty = creator.GetSwapRoleName(state, true);
            const Role role = swap.GetRole();
            const Role other = role == Role::Alice ? Role::Bob : Role::Alice;
            // Whether this side's Ethereum transaction of `book` is still recorded as on its way:
            // a wait-confirm step that found the node without it drops the record and asks for a
            // new send, which a locked machine cannot follow, so that send is run here.
            const auto ethPending = [&](const char* book) {
                const auto stored = swap.GetTransactionData(SentTxInfoKey);
                return stored && GetLastSentEthTransaction(section, book, *stored).has_value();
            };
            const auto follow = [&](bool onEthereum, const char* book, const char* waitConfirm, const char* send) {
                run(waitConfirm);
                const Recorded now = RecordedOf(swap.GetBlockchainState().data, section, book);
                if (onEthereum && !now.confirmed && !ethPending((std::string(book) + "-tx").c_str())) {
                    run(send);
                }
            };
            // A sent refund, redeem or funding is followed to its confirmation however many
            // sends it took: releasing the keys earlier could leave coins of this side in a
            // contract that no key of this wallet is kept for.
            // The counterparty took both contracts (this side's with the secret, its own back):
            // nothing is left to take or to wait for.
            const bool lost =
                LegTransaction::Read(chain, section, LegTransaction::kRedeem).lost_timestamp_ms.has_value();
            if (lost) {
                release = true;
            } else if (refund.sent) {
                if (refund.confirmed) {
                    release = true;
                } else {
                    follow(xxx, "refund", xxx ? states::kXxxRefundWaitConfirm : states::kBtcRefundWaitConfirm,
                           xxx ? states::kXxxRefundSend : states::kBtcRefundSend);
                }
            } else if (redeem.sent) {
                if (redeem.confirmed) {
                    release = true;
                } else {
                    follow(!xxx, "redeem", xxx ? states::kXxxRedeemWaitConfirm : states::kBtcRedeemWaitConfirm,
                           xxx ? states::kXxxRedeemSend : states::kBtcRedeemSend);
                }
            } else if (fund.sent) {
                if (!fund.confirmed) {
                    run(xxx ? states::kXxxFundWaitConfirm : states::kBtcFundWaitConfirm);
                } else {
                    // This side's coins are locked. With the counterparty's funding found sound
                    // and the secret known, its coins are taken before its lock runs out (Bob
                    // first looks for the secret in Alice's redeem of his contract); otherwise
                    // this side's own contract is refunded once its lock has passed.
                    const nlohmann::json& communication = swap.GetCommunication().data;
                    const bool theirsSound = JsonHasKey(chain, counterparty, "fund-verified");
                    if (theirsSound && role == Role::Bob && !JsonHasKey(communication, "alice", "secret-plain")) {
                        run(xxx ? states::kXxxRedeemScan : states::kBtcRedeemScan);
                    }
                    const bool secretKnown = JsonHasKey(swap.GetCommunication().data, "alice", "secret-plain");
                    if (theirsSound && secretKnown && !creator.IsLocktimeExpired(state, static_cast<int32_t>(other))) {
                        run(xxx ? states::kXxxRedeemSend : states::kBtcRedeemSend);
                    } else if (creator.IsLocktimeExpired(state, static_cast<int32_t>(role))) {
                        run(xxx ? states::kXxxRefundSend : states::kBtcRefundSend);
                    }
                }
            } else if (deploy.sent && !deploy.confirmed &&
                       HelperOf(state).CheckAttempts(section, "deploy-send", kEthSendAttempts, swap)) {
                // A contract without funds holds nothing: it is followed while its sends last,
                // then left.
                run(states::kXxxDeployWaitConfirm);
            } else {
                release = true;
            }
        } catch (...) {
            LogHandlerFailure(state, std::current_exception());
        }
        machine->SetLocked(false);
        return release && state.SetNextState(states::kSwapKeysFree);
    };
}

std::shared_ptr<velkor::core::coins::Coin> WorkerCreatorBtcEth::GetBtcCoin(IState& state) const {
    const CoinSwap& swap = SwapOf(state);
    const auto& alpha = swap.GetAlphaCoin();
    return alpha && IsBtcLike(alpha->coin_type) ? alpha : swap.GetBetaCoin();
}

std::shared_ptr<velkor::core::coins::Coin> WorkerCreatorBtcEth::GetXxxCoin(IState& state) const {
    const CoinSwap& swap = SwapOf(state);
    const auto& alpha = swap.GetAlphaCoin();
    return alpha && alpha->coin_type == CoinType::Ethereum ? alpha : swap.GetBetaCoin();
}

std::shared_ptr<SwapRoadMap> WorkerCreatorBtcEth::InitSwapProgress() const {
    using State = SwapRoadPoint::State;
    const SwapRoadPoint finish = MakeRoadPoint(State::Next, roadpoints::kFinish, "Finished");
    const SwapRoadPoint refund = MakeRoadPoint(State::Next, roadpoints::kRefund, "Refunding", {finish});
    const SwapRoadPoint redeem = MakeRoadPoint(State::Next, roadpoints::kRedeem, "Redeeming", {finish});
    const SwapRoadPoint fund =
        MakeRoadPoint(State::Next, roadpoints::kFund, "Funding", {redeem, refund, finish});
    const SwapRoadPoint deploy = MakeRoadPoint(State::Next, roadpoints::kDeploy, "Deploying", {fund, finish});
    const SwapRoadPoint start =
        MakeRoadPoint(State::Current, roadpoints::kStart, "Started", {deploy, fund, finish});
    return std::make_shared<SwapRoadMap>(start);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
