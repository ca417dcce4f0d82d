/*
 * Compares the clocks of the two sides of a swap through a chain of handlers that each end in a
 * move to the next state or in false. One handler stores and sends this side's time, the next
 * waits for the counterparty's, and the last compares the two against a configured limit. The
 * swap's communication data is the shared state: each time lies there under the address of the
 * side it belongs to, and a handler that runs again finds it there and skips the work already
 * done. The lambdas capture nothing, so a handler does not depend on the creator that returned it.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorUtcTimeCheck.h"

#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "protocol/coin-swap-action.pb.h"

#include <nlohmann/json.hpp>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

namespace {

// Names the time in the stored data of both sides; only the address above it tells them apart. The
// message itself carries the time under another key, "timestamp-ms".
constexpr const char* kTimestampKey = "utc-timestamp-ms";

// Does not call UpdateDatabase itself: LogAndSetNextState and Verify do so after adding their
// entry.
void AddLog(CoinSwap& swap, int32_t kind, const std::string& text) {
    swap.AddSwapLog(SwapLog(kind, text, {}, SwapClock::NowMs()));
}

}  // namespace

// A start value that cannot be read as a 64-bit integer counts like a missing one, so the wait
// simply goes on. The limit is inclusive: with a start of 1000 and a timeout of 500, the answer
// turns true at 1500.
bool WorkerCreatorUtcTimeCheck::IsTimeoutExpired(IState& state) const {
    const std::optional<nlohmann::json> start = SwapOf(state).GetCommonData("start-timestamp-ms");
    if (!start) {
        return false;
    }
    int64_t startMs = 0;
    if (!JsonNumberToInt64(*start, startMs)) {
        return false;
    }
    return SwapClock::NowMs() >= startMs + SwapClock::GetTimings().utc_check_timeout_ms;
}

// Returns the result of the move, so a handler can end with this call. The entry is added before
// the save, so that the saved swap already holds the reason for the failure.
bool WorkerCreatorUtcTimeCheck::LogAndSetNextState(IState& state, const std::string& text,
                                                   const std::string& next) const {
    CoinSwap& swap = SwapOf(state);
    StateContextHelper& helper = HelperOf(state);
    AddLog(swap, SwapLog::kFailure, text);
    helper.UpdateDatabase(swap);
    helper.EmitSwapUpdated(swap);
    return state.SetNextState(next);
}

WorkerCreator::Handler WorkerCreatorUtcTimeCheck::Start() const {
    return [](IState& state) {
        AddLog(SwapOf(state), SwapLog::kStepReached, "UTC time checking");
        return WorkerCreatorUtcTimeCheck().SetNextState(state, states::kSendTimestamp, std::string("UTC time checking"));
    };
}

WorkerCreator::Handler WorkerCreatorUtcTimeCheck::SendTimestamp() const {
    return [](IState& state) {
        CoinSwap& swap = SwapOf(state);
        StateContextHelper& helper = HelperOf(state);
        const std::string own = helper.GetPeerAddress(swap, false);
        // The own time is saved together with the queued message: when it is there, the message is
        // queued already (the program stopped before the move was saved) and is not sent twice.
        if (!JsonHasKey(swap.GetCommunication().data, own, kTimestampKey)) {
            // Read once, so that the stored and the sent time are the same number and both sides
            // compare the same pair.
            const int64_t now = SwapClock::NowMs();
            SetJsonInt64(swap.GetCommunication().data, own, kTimestampKey, now);
            // Not resent once the swap has ended: a counterparty that went on with the swap had it.
            helper.PeerTwoPeerSend(nlohmann::json{{"timestamp-ms", now}}, actions::kUtcTimestamp, swap, true);
        }
        return state.SetNextState(states::kWaitTimestamp);
    };
}

WorkerCreator::Handler WorkerCreatorUtcTimeCheck::WaitTimestamp() const {
    return [](IState& state) {
        const WorkerCreatorUtcTimeCheck creator;
        // Tested before the stored data and the queue, so once the wait has passed the step ends
        // in the timeout state even if a message is there to be taken.
        if (creator.IsTimeoutExpired(state)) {
            return creator.LogAndSetNextState(state, "UTC time checking timed out", states::kTimeout);
        }
        StateContextHelper& helper = HelperOf(state);
        CoinSwap& stored = SwapOf(state);
        // Taken and saved already, when the program stopped before the move was saved.
        if (JsonHasKey(stored.GetCommunication().data, helper.GetCounterpartyAddress(stored), kTimestampKey)) {
            return state.SetNextState(states::kVerify);
        }
        nlohmann::json data;
        switch (ReceiveAction(state, actions::kUtcTimestamp, data)) {
        case Received::None:
            // No move is made: the state stays as it is, and the next run begins again with the
            // timeout test.
            return false;
        case Received::Unreadable:
            return creator.LogAndSetNextState(state, "Invalid data", states::kFailed);
        case Received::Data:
            break;
        }
        int64_t peerTime = 0;
        // For an array or a plain value this is the end iterator. The condition below tests that
        // before it dereferences, so the order of its parts matters.
        const auto member = data.is_object() ? data.find("timestamp-ms") : data.end();
        // A number the clock comparison cannot take (out of range, not finite) is as unusable as none.
        if (!data.is_object() || member == data.end() || !member->is_number() ||
            !JsonNumberToInt64(*member, peerTime)) {
            return creator.LogAndSetNextState(state, "Invalid data", states::kFailed);
        }
        CoinSwap& swap = SwapOf(state);
        // The number is stored as it was received; peerTime only served to prove that it converts,
        // which Verify relies on when it reads the value back. Saving before the move lets a
        // restarted run take the shortcut above instead of waiting for a second message.
        SetJsonValue(swap.GetCommunication().data, helper.GetCounterpartyAddress(swap), kTimestampKey, *member);
        helper.UpdateDatabase(swap);
        return state.SetNextState(states::kVerify);
    };
}

WorkerCreator::Handler WorkerCreatorUtcTimeCheck::Verify() const {
    return [](IState& state) {
        CoinSwap& swap = SwapOf(state);
        StateContextHelper& helper = HelperOf(state);
        const nlohmann::json& data = swap.GetCommunication().data;
        // This is the time read when the own message was made, not when the peer's arrived, so the
        // difference also contains the gap between the two sends.
        const int64_t own = GetJsonInt64(data, helper.GetPeerAddress(swap, false), kTimestampKey);
        const int64_t peer = GetJsonInt64(data, helper.GetCounterpartyAddress(swap), kTimestampKey);
        // Subtracts the smaller from the larger as unsigned numbers, because a peer's extreme
        // negative value could overflow a signed subtraction. Own 1000 and peer 4500 give 3500, as
        // they do the other way round. A difference equal to the limit still agrees.
        const uint64_t difference = own >= peer ? uint64_t(own) - uint64_t(peer) : uint64_t(peer) - uint64_t(own);
        const bool agree = difference <= uint64_t(SwapClock::GetTimings().utc_max_difference_ms);
        if (agree) {
            AddLog(swap, SwapLog::kStepReached, "UTC time checking successfully passed");
        } else {
            AddLog(swap, SwapLog::kFailure, "UTC time checking failed. The time difference is too big.");
        }
        helper.UpdateDatabase(swap);
        helper.EmitSwapUpdated(swap);
        return state.SetNextState(agree ? states::kSuccess : states::kFailed);
    };
}

WorkerCreator::Handler WorkerCreatorUtcTimeCheck::Success() const {
    // An end state of this sub machine, like the two below: it makes no move and returns false on
    // every run.
    return [](IState&) { return false; };
}

WorkerCreator::Handler WorkerCreatorUtcTimeCheck::Failed() const {
    return [](IState&) { return false; };
}

WorkerCreator::Handler WorkerCreatorUtcTimeCheck::Timeout() const {
    return [](IState&) { return false; };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
