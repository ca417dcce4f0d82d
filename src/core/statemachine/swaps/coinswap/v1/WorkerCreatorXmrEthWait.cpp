/*
 * Decides, while one side waits for the other's message, whether to keep waiting, go on with the
 * funding steps or turn onto the redeem or refund road. Each handler asks the contract's clock
 * before it takes a message, so an expired window outranks a verdict that has just come. Alice's
 * two waits share one window rule, which also handles a refusal from Bob. Bob's wait adds a look
 * at the chain for her refund. A handler that returns false has set no next state, so the same
 * wait goes on.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrEth.h"

#include "core/coins/Coin.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/statemachine/swaps/coinswap/v1/MoneroLockClaim.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"

#include <nlohmann/json.hpp>

// The waits for the peer's verdicts between the two locks. Whoever waits has coins on a chain or is
// about to: every wait ends at the contract's windows, so nobody waits without end.

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

// How often Bob's waits on Alice read the contract for her refund.
constexpr int64_t kRefundWatchPaceMs = 60'000;

// "<side> <code>" of this side or the peer, with the Ethereum-side or the Monero coin.
std::string XmrEthWho(IState& state, bool counterparty, bool xxxCoin) {
    const WorkerCreatorXmrEth creator;
    const auto coin = xxxCoin ? creator.GetXxxCoin(state) : creator.GetXmrCoin(state);
    // With no coin found the text ends in the space after the side's name.
    return creator.GetTradeSideName(state, counterparty) + " " + (coin ? coin->code : std::string());
}

}  // namespace

// An empty result means no turn is due and the caller carries on. With `refused` set, one of the
// three branches always applies, so callers that pass it dereference the result without a test.
std::optional<bool> WorkerCreatorXmrEth::TurnAliceByWindows(IState& state, bool margin, bool refused) const {
    // The second window is tested first because the first still counts as expired after it: the
    // other order would send Alice to scan for a redeem when her refund is due.
    if (IsSwapTimeout2Expired(state)) {
        return TurnTo(state, roads::kRefund, roadpoints::kRefund, states::kXxxRefundSend, "Refunding");
    }
    // Between the windows this comes before `refused`, so even a failed verdict leads to the
    // redeem scan here and not to a refund.
    if (IsSwapTimeout1Expired(state)) {
        return TurnTo(state, roads::kRedeem, roadpoints::kRedeem, states::kXxxRedeemScan, "Redeeming");
    }
    // The margin makes Alice leave a silent wait before the first window itself ends.
    if (refused || (margin && IsSwapTimeout1MarginExpired(state))) {
        return TurnTo(state, roads::kRefund, roadpoints::kRefund, states::kXxxRefundSend, "Refunding");
    }
    return std::nullopt;
}

// Three outcomes: empty means no refund was seen or the look was not yet due, false means the
// chain gave no answer, and otherwise the turn to the refund scan has been made.
std::optional<bool> WorkerCreatorXmrEth::TurnBobByRefund(IState& state, bool paced) const {
    if (paced && !HelperOf(state).CheckInterval("bob", "refund-watch", kRefundWatchPaceMs, SwapOf(state))) {
        return std::nullopt;
    }
    const auto refunded = IsRefundOnChain(state);
    // An unknown answer must not pass for "not refunded": the false inside the optional makes the
    // caller stop here and ask again on a later run.
    if (!refunded) {
        return false;
    }
    if (!*refunded) {
        return std::nullopt;
    }
    return TurnTo(state, roads::kRefund, roadpoints::kRefund, states::kXmrRefundScan, "Refunding");
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxFundWaitVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            if (const auto turned = WorkerCreatorXmrEth().TurnAliceByWindows(state, true, false)) {
                return *turned;
            }
            nlohmann::json data;
            if (!WorkerCreatorXmrEth().TakePeerAction(state, actions::kXxxFundVerify, data)) {
                return false;
            }
            CoinSwap& swap = SwapOf(state);
            // Anything but an object whose status is "verified" counts as a refusal, a missing
            // status included. The object test comes first because `value` throws on other JSON
            // types.
            const bool verified = data.is_object() && JsonEqualsString(data.value("status", nlohmann::json()), "verified");
            AppendSwapLog(swap, verified ? SwapLog::kStepReached : SwapLog::kFailure,
                          XmrEthWho(state, false, true) +
                              (verified ? " fund transaction verified" : " fund transaction not verified"));
            SaveAndSignal(state, swap);
            // The windows are read afresh, so a refusal taken just as the first window ends goes
            // to the redeem scan.
            return verified ? state.SetNextState(states::kXxxFundWait) : *WorkerCreatorXmrEth().TurnAliceByWindows(state, false, true);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XxxFundWait() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXxxFundError, [&state] {
            if (const auto turned = WorkerCreatorXmrEth().TurnAliceByWindows(state, true, false)) {
                return *turned;
            }
            nlohmann::json data;
            if (!WorkerCreatorXmrEth().TakePeerAction(state, actions::kXmrFundSend, data)) {
                return false;
            }
            CoinSwap& swap = SwapOf(state);
            if (!data.is_object() || !JsonEqualsString(data.value("status", nlohmann::json()), "success")) {
                AppendSwapLog(swap, SwapLog::kFailure, XmrEthWho(state, true, false) + " fund transaction failed");
                SaveAndSignal(state, swap);
                return *WorkerCreatorXmrEth().TurnAliceByWindows(state, false, true);
            }
            MoneroLockClaim().Keep(swap.GetCommunication().data, data);
            // The txid is read back from the kept claim, so the log names what was stored and not
            // the raw message.
            const std::string txid = GetJsonString(swap.GetCommunication().data, "bob", PeerClaim::ClaimKey("fund-txid"));
            swap.AddSwapLog(SwapLog(SwapLog::kStepReached,
                                    XmrEthWho(state, true, false) + " fund transaction broadcast, txid: " + txid,
                                    {{"txid", txid}}, SwapClock::NowMs()));
            SaveAndSignal(state, swap);
            return state.SetNextState(states::kXxxFundVerify);
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrEth::XmrFundWaitVerify() const {
    return [](IState& state) {
        return OrGoTo(state, states::kXmrFundError, [&state] {
            const WorkerCreatorXmrEth creator;
            if (creator.IsSwapTimeout2Expired(state)) {
                return WorkerCreatorXmrEth().TurnTo(state, roads::kRefund, roadpoints::kRefund,
                                                    states::kXmrRefundScan, "Refunding");
            }
            // Alice may refund while Bob waits for her verdict (she came back past her margin, or
            // never heard of his lock): the contract is then empty, and her refund shows what takes
            // his Monero back. Before the first window a verdict that came is taken first, so that
            // she has it acknowledged whichever way he goes.
            if (creator.IsSwapTimeout1Expired(state)) {
                // Unpaced, because the redeem below hangs on the answer: a skipped look would come
                // back empty and read as no refund.
                if (const auto turned = creator.TurnBobByRefund(state, false)) {
                    return *turned;
                }
                // Bob claims without Alice's verdict.
                return WorkerCreatorXmrEth().TurnTo(state, roads::kRedeem, roadpoints::kRedeem,
                                                    states::kXmrRedeemSend, "Redeeming");
            }
            nlohmann::json data;
            if (!creator.TakePeerAction(state, actions::kXmrFundVerify, data)) {
                // Without a verdict, an empty result becomes false and Bob waits on.
                return creator.TurnBobByRefund(state, true).value_or(false);
            }
            CoinSwap& swap = SwapOf(state);
            const bool verified = data.is_object() && JsonEqualsString(data.value("status", nlohmann::json()), "verified");
            AppendSwapLog(swap, verified ? SwapLog::kStepReached : SwapLog::kFailure,
                          XmrEthWho(state, false, false) +
                              (verified ? " fund transaction verified" : " fund transaction not verified"));
            SaveAndSignal(state, swap);
            return verified ? state.SetNextState(states::kXmrFundSuccess)
                            : WorkerCreatorXmrEth().TurnTo(state, roads::kRefund, roadpoints::kRefund,
                                                           states::kXmrRefundScan, "Refunding");
        });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
