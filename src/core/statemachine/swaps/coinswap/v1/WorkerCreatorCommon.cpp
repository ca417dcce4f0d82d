/*
 * Supplies the handlers that a swap's state machine runs whatever the coin pair: start, time
 * check, balance exchange, setup exchange, restore, and the way out after success or error. A
 * handler does one step and names the next state, or returns false without naming one when it
 * still has to wait. The CoinSwap reached through SwapOf carries what they share: SetSwapInfo
 * writes the start timestamp that the setup waits measure against, SetupSwapSuccess the flag that
 * Restore reads, and SetErrorState the error mode that SetFinishedState reports. The way out runs
 * from SwapKeysFree through SetFinishedState and WaitSendMessages to the end state.
 */
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"

#include "app/utils/WalletRunState.h"
#include "core/orders/IOrder.h"
#include "core/IWalletContext.h"
#include "core/hdwallet/KeyDataGuard.h"
#include "core/identity/WalletId.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/statemachine/swaps/coinswap/v1/BalanceValidator.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SendQueue.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/trades/ITrade.h"
#include "protocol/coin-swap-action.pb.h"

#include <nlohmann/json.hpp>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

namespace {

constexpr int64_t kBalanceRetryMs = 5'000;
constexpr int64_t kBalanceRetryStepMs = 1'000;

// The peer's verdict on the setup data, taken from its action: whether its "state" is `verdict`
// (unreadable data is no verdict of that kind); nothing while none came.
std::optional<bool> TakeSetupVerdict(IState& state, const char* action, const char* verdict) {
    nlohmann::json data;
    switch (ReceiveAction(state, action, data)) {
    case Received::None:
        return std::nullopt;
    case Received::Unreadable:
        return false;
    case Received::Data:
        break;
    }
    // The order matters: operator[] throws on a value that is neither object nor null, and would
    // insert a missing key, so both cases are ruled out first. An answer without "state" therefore
    // counts as a refusal, not as silence.
    return data.is_object() && data.contains("state") && JsonEqualsString(data["state"], verdict);
}

}  // namespace

// No status means no write and no signal at all. With one, the text is set before the update and
// the event, so both see the new text.
void WorkerCreatorCommon::StoreStatus(IState& state, const std::optional<std::string>& status) const {
    if (!status) {
        return;
    }
    auto& swap = SwapOf(state);
    StateContextHelper& helper = HelperOf(state);
    swap.SetSwapStatusText(*status);
    helper.UpdateDatabase(swap);
    helper.EmitSwapUpdated(swap);
}

bool WorkerCreatorCommon::SetPrevState(IState& state, const std::string& name,
                                       const std::optional<std::string>& status) const {
    StoreStatus(state, status);
    return state.SetPrevState(name);
}

// The status is stored before the move, so it stays changed even if the move returns false.
bool WorkerCreatorCommon::SetNextState(IState& state, const std::string& name,
                                       const std::optional<std::string>& status) const {
    StoreStatus(state, status);
    return state.SetNextState(name);
}

WorkerCreator::Handler WorkerCreatorCommon::Start() const {
    return [](IState& state) { return state.SetNextState(states::kSetSwapInfo); };
}

WorkerCreator::Handler WorkerCreatorCommon::End() const {
    return [](IState&) { return true; };
}

WorkerCreator::Handler WorkerCreatorCommon::SetSwapInfo() const {
    return [](IState& state) {
        auto& swap = SwapOf(state);
        swap.SetCommonData("state-machine-version", 1);
        // IsStartTimeoutExpired counts from this moment, so running this state again would restart
        // the setup's time limit. It is saved before the move, so a restarted wallet can go on
        // measuring from it.
        swap.SetCommonData("start-timestamp-ms", SwapClock::NowMs());
        HelperOf(state).UpdateDatabase(swap);
        return state.SetNextState(states::kSetSwapRoles);
    };
}

WorkerCreator::Handler WorkerCreatorCommon::UtcTimeCheck() const {
    return [](IState& state) {
        Context& context = ContextOf(state);
        const std::shared_ptr<IStateMachine> check = HelperOf(state).GetStateMachine(machines::kUtcTimeCheck);
        if (!check) {
            return state.SetNextState(states::kSetErrorState);
        }
        const std::string walletId = context.wallet != nullptr ? context.WalletContext()->GetWalletId().text : std::string();
        // The nested machine is driven to its standstill inside this one call. The stop test after
        // each step keeps a closing wallet from waiting for the whole check.
        while (check->Process()) {
            if (velkor::utils::WalletRunState::IsStopping(walletId)) {
                break;
            }
        }
        const std::shared_ptr<IState>& current = check->GetCurrentState();
        const std::string name = current ? current->GetName() : std::string();
        // The outcome is read from the name of the state in which the nested machine came to rest.
        // A name other than these three, as after a stop in mid-check, moves nothing and returns
        // false.
        if (name == states::kSuccess) {
            // A temporary creator stands in for a captured `this`, so the handler does not depend
            // on the creator that made it still being alive. The other handlers here that need a
            // method do the same.
            return WorkerCreatorCommon().SetNextState(state, states::kCheckBalance, std::string("Balance checking"));
        }
        if (name == states::kFailed || name == states::kTimeout) {
            return state.SetNextState(states::kSetErrorState);
        }
        return false;
    };
}

// Sends the listed values of one section as a flat object whose names join section and key:
// section "alice" with key "locktime-1" travels as "alice-locktime-1". TakeSetupData splits by the
// same rule, so both sides must use the same section and keys.
bool WorkerCreatorCommon::SendSetupData(IState& state, const std::string& section, const std::vector<std::string>& keys,
                                        const char* action, const char* next) const {
    return OrGoTo(state, states::kSetupCommunicationDataError, [&] {
        CoinSwap& swap = SwapOf(state);
        const nlohmann::json& own = swap.GetCommunication().data;
        nlohmann::json data = nlohmann::json::object();
        for (const std::string& key : keys) {
            data[section + "-" + key] = GetJsonValue(own, section, key);
        }
        SendSetupMessage(state, data, action);
        HelperOf(state).UpdateDatabase(swap);
        return state.SetNextState(next);
    });
}

// Takes the peer's flat setup object back into the named section. An expired setup time is
// reported as Unreadable, so callers handle it like a broken message; None means that nothing has
// come yet.
Received WorkerCreatorCommon::TakeSetupData(IState& state, const std::string& section,
                                            const std::vector<std::string>& keys, const char* action) const {
    if (IsStartTimeoutExpired(state)) {
        return Received::Unreadable;
    }
    nlohmann::json received;
    const Received taken = ReceiveAction(state, action, received);
    if (taken != Received::Data) {
        return taken;
    }
    if (!received.is_object()) {
        throw std::runtime_error("invalid action data");
    }
    nlohmann::json& data = SwapOf(state).GetCommunication().data;
    // The loop runs over the expected keys, not the received ones, so extra entries from the peer
    // are dropped. An expected key that is absent is stored as null and its type is not checked
    // here, which leaves validation to whoever reads the value.
    for (const std::string& key : keys) {
        const auto found = received.find(section + "-" + key);
        SetJsonValue(data, section, key, found == received.end() ? nlohmann::json() : *found);
    }
    // The data has changed in memory only; saving the swap is left to the caller.
    return Received::Data;
}

// Finds this side by comparing its network address with those of the two orders, then names it or
// the other side. If the maker order carries our address, the result is "Maker", or "Taker" when
// the counterparty is asked for. The text is empty when the address or trade is missing or neither
// order matches.
std::string WorkerCreatorCommon::GetTradeSideName(IState& state, bool counterparty) const {
    const std::string own = HelperOf(state).OwnAddress();
    const auto& trade = SwapOf(state).GetTrade();
    if (own.empty() || !trade) {
        return std::string();
    }
    const auto& maker = trade->GetMakerOrder();
    const auto& taker = trade->GetTakerOrder();
    if (maker && maker->GetMaker().network_address == own) {
        return counterparty ? "Taker" : "Maker";
    }
    if (taker && taker->GetMaker().network_address == own) {
        return counterparty ? "Maker" : "Taker";
    }
    return std::string();
}

// The handler keeps the two pointers, not copies of the text, so callers must pass strings that
// outlive it, such as literals or constants.
WorkerCreator::Handler WorkerCreatorCommon::CheckOwnBalance(const char* action, const char* wait) const {
    return [action, wait](IState& state) {
        return OrGoTo(state, states::kCheckBalanceError, [&state, action, wait] {
            CoinSwap& swap = SwapOf(state);
            StateContextHelper& helper = HelperOf(state);
            const std::string walletId = WalletIdOf(state);
            bool ok = false;
            // The loop blocks this handler until the balance suffices, the validator rules out a
            // retry, the setup time is over or the wallet stops.
            while (true) {
                // A stopping wallet leaves before anything is sent: the peer gets no verdict and
                // the state stays as it was, so the check can be made again later.
                if (velkor::utils::WalletRunState::IsStopping(walletId)) {
                    return false;
                }
                const auto result = BalanceValidator().Validate(state, swap.GetRole());
                if (result.ok) {
                    ok = true;
                    break;
                }
                // A back end that keeps failing holds the check no longer than the setup may last:
                // nothing is locked yet, and the peer waits only as long.
                if (!result.retry || WorkerCreatorCommon().IsStartTimeoutExpired(state)) {
                    // Only the failure is recorded here; leaving the loop with ok still false lets
                    // the peer be told before the error state is entered.
                    AppendSwapLog(swap, SwapLog::kFailure, "Failed to check balance: " + result.message);
                    SaveAndSignal(state, swap);
                    break;
                }
                helper.WaitFor(kBalanceRetryMs, kBalanceRetryStepMs);
            }
            // Sent also when this side cannot pay, so the peer leaves its wait at once. Resent until
            // acknowledged while the swap runs, not once it ended.
            helper.PeerTwoPeerSend(nlohmann::json{{"status", ok ? "success" : "failed"}}, action, swap, true);
            helper.UpdateDatabase(swap);
            return state.SetNextState(ok ? wait : states::kCheckBalanceError);
        });
    };
}

WorkerCreator::Handler WorkerCreatorCommon::WaitPeerBalance(const char* action) const {
    return [action](IState& state) {
        return OrGoTo(state, states::kCheckBalanceError, [&state, action] {
            // The time limit is tested before the message is taken, so a verdict that is picked up
            // too late no longer moves the swap forward.
            if (WorkerCreatorCommon().IsStartTimeoutExpired(state)) {
                return state.SetNextState(states::kCheckBalanceError);
            }
            nlohmann::json data;
            switch (ReceiveAction(state, action, data)) {
            case Received::None:
                return false;
            case Received::Unreadable:
                return state.SetNextState(states::kCheckBalanceError);
            case Received::Data:
                break;
            }
            if (!data.is_object()) {
                throw std::runtime_error("invalid action data");
            }
            // Only the exact status "success" passes. Another value or a missing status is logged
            // as the peer's lack of funds and ends in the error state.
            if (data.contains("status") && JsonEqualsString(data["status"], "success")) {
                return state.SetNextState(states::kCheckBalanceSuccess);
            }
            CoinSwap& swap = SwapOf(state);
            AppendSwapLog(swap, SwapLog::kFailure,
                          WorkerCreatorCommon().GetTradeSideName(state, true) + " has insufficient funds to complete the swap");
            SaveAndSignal(state, swap);
            return state.SetNextState(states::kCheckBalanceError);
        });
    };
}

bool WorkerCreatorCommon::IsStartTimeoutExpired(IState& state) const {
    const std::optional<nlohmann::json> start = SwapOf(state).GetCommonData("start-timestamp-ms");
    int64_t startMs = 0;
    // Without a readable start time the limit does not apply and the waits that rely on it go on.
    if (!start || !JsonNumberToInt64(*start, startMs)) {
        return false;
    }
    // The limit is inclusive: a start at 1000000 with a timeout of 60000 has expired from 1060000
    // on.
    return SwapClock::NowMs() >= startMs + SwapClock::GetTimings().start_timeout_ms;
}

WorkerCreator::Handler WorkerCreatorCommon::SetErrorState() const {
    return [](IState& state) {
        try {
            CoinSwap& swap = SwapOf(state);
            // The mode outlasts this state: SetFinishedState looks at it at the very end to choose
            // between "Error" and "Finished".
            swap.SetErrorMode(true);
            AppendSwapLog(swap, SwapLog::kFailure, "An error has occurred in the protocol, swap will continue in error mode");
            SaveAndSignal(state, swap);
        } catch (...) {
            // The move goes on: an error or a finished swap must still end and release its keys.
            LogHandlerFailure(state, std::current_exception());
        }
        return state.SetNextState(states::kProcessErrorState);
    };
}

WorkerCreator::Handler WorkerCreatorCommon::SetFinishedState() const {
    return [](IState& state) {
        try {
            CoinSwap& swap = SwapOf(state);
            if (swap.IsErrorMode()) {
                AppendSwapLog(swap, SwapLog::kFailure, "Finished");
                swap.SetSwapStatusText("Error");
            } else {
                AppendSwapLog(swap, SwapLog::kStepReached, "Finished");
                swap.SetSwapStatusText("Finished");
            }
            // Set before the save, so the stored swap and the signal already show it as finished,
            // though messages may still be waiting to go out.
            swap.SetCommonData("swap-is-finished", true);
            SaveAndSignal(state, swap);
        } catch (...) {
            // The move goes on: an error or a finished swap must still end and release its keys.
            LogHandlerFailure(state, std::current_exception());
        }
        return state.SetNextState(states::kWaitSendMessages);
    };
}

WorkerCreator::Handler WorkerCreatorCommon::WaitSendMessages() const {
    return [](IState& state) {
        CoinSwap& swap = SwapOf(state);
        const auto& queue = swap.GetSendQueue();
        // The end is held back while the queue has a message that may not be skipped; returning
        // false keeps the swap in this state until then.
        if (!velkor::core::swaps::coinswap::IsSendQueueEmpty(queue) &&
            !velkor::core::swaps::coinswap::AllMessagesMaybeSkipped(queue)) {
            return false;
        }
        try {
            // Differs from "swap-is-finished", which was set one state earlier: this flag says
            // that the outgoing queue no longer holds the machine back.
            swap.SetCommonData("state-machine-finished", true);
            HelperOf(state).UpdateDatabase(swap);
        } catch (...) {
            // The move goes on: an error or a finished swap must still end and release its keys.
            LogHandlerFailure(state, std::current_exception());
        }
        return state.SetNextState(states::kEnd);
    };
}

WorkerCreator::Handler WorkerCreatorCommon::Restore() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetErrorState, [&state] {
            CoinSwap& swap = SwapOf(state);
            const std::optional<nlohmann::json> initialized = swap.GetCommonData("swap-initialized");
            // Keys stored before the setup ended (a stop inside swap-init) must come back too: the
            // saved state would otherwise run without them and end the setup, leaving the peer to
            // wait for its time-out.
            const auto& keys = swap.GetSwapKeys();
            const bool keysStored = keys.htlc_redeem_path.IsValid() && keys.htlc_refund_path.IsValid();
            // An unfinished swap with keys gets them back before its saved state is resumed. A
            // finished one skips this and goes straight to the saved state.
            if (!swap.IsSwapFinished() && ((initialized && initialized->get<bool>()) || keysStored)) {
                return state.SetNextState(states::kSwapKeysRestore);
            }
            // This name is the state to resume. Without one there is nothing to go on from, so the
            // swap takes the error path.
            if (const auto restore = swap.GetCommonData("state-machine-restore-state")) {
                return state.SetNextState(restore->get<std::string>());
            }
            return state.SetNextState(states::kSetErrorState);
        });
    };
}

WorkerCreator::Handler WorkerCreatorCommon::SwapKeysFree() const {
    return [](IState& state) {
        try {
            CoinSwap& swap = SwapOf(state);
            auto& keys = swap.GetSwapKeys();
            // The flags must be set before Release, because they govern what happens on release.
            // The braces copy the two pointers just for the loop, so no copy made here is left
            // when the keys are released.
            for (const auto& guard : {keys.redeem_key, keys.refund_key}) {
                if (guard) {
                    guard->SetUnlockOnRelease(true);
                    guard->SetRemoveStateOnRelease(true);
                }
            }
            keys.Release();
            SaveAndSignal(state, swap);
        } catch (...) {
            // The move goes on: an error or a finished swap must still end and release its keys.
            LogHandlerFailure(state, std::current_exception());
        }
        return state.SetNextState(states::kSetFinishedState);
    };
}

WorkerCreator::Handler WorkerCreatorCommon::CheckBalanceSuccess() const {
    return [](IState& state) {
        return WorkerCreatorCommon().SetNextState(state, states::kSetupSwap, std::string("Initialization"));
    };
}

WorkerCreator::Handler WorkerCreatorCommon::CheckBalanceError() const {
    return [](IState& state) { return state.SetNextState(states::kSetErrorState); };
}

// Shares the balance error's handler because both lead to the general error state; a change to
// that handler changes this one too.
WorkerCreator::Handler WorkerCreatorCommon::SetupSwapError() const {
    return CheckBalanceError();
}

WorkerCreator::Handler WorkerCreatorCommon::SetupSwap() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupSwapError, [&state] {
            // Keys that are already valid are kept, so entering this state again does not generate
            // a second set.
            return state.SetNextState(SwapOf(state).GetSwapKeys().IsValid() ? states::kSwapInit : states::kSwapKeysGenerate);
        });
    };
}

WorkerCreator::Handler WorkerCreatorCommon::SetupSwapSuccess() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupSwapError, [&state] {
            CoinSwap& swap = SwapOf(state);
            // Restore reads this flag to decide that keys must be brought back. It is saved before
            // the validity test below, so it is also set for a swap that then goes to the error
            // state.
            swap.SetCommonData("swap-initialized", true);
            HelperOf(state).UpdateDatabase(swap);
            return state.SetNextState(swap.IsValid() ? states::kSetupCommunicationData : states::kSetupSwapError);
        });
    };
}

WorkerCreator::Handler WorkerCreatorCommon::SetupCommunicationData() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupCommunicationDataError, [&state] {
            const CoinSwap& swap = SwapOf(state);
            if (!swap.IsValid()) {
                return state.SetNextState(states::kSetupCommunicationDataError);
            }
            // The roles take opposite ends of the exchange: Alice opens it with her request while
            // the other side waits for it.
            return state.SetNextState(swap.GetRole() == Role::Alice ? states::kCommunicationDataSendRequest
                                                                : states::kCommunicationDataWaitRequest);
        });
    };
}

WorkerCreator::Handler WorkerCreatorCommon::SetupCommunicationDataSuccess() const {
    return [](IState& state) {
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kStepReached, "Communication data set successfully");
        SaveAndSignal(state, swap);
        return state.SetNextState(states::kStartSwap);
    };
}

// Logs the cause of the failure only; error mode is switched on by the state that follows, which
// adds its own general entry.
WorkerCreator::Handler WorkerCreatorCommon::SetupCommunicationDataError() const {
    return [](IState& state) {
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kFailure, "Failed to setup communication data");
        SaveAndSignal(state, swap);
        return state.SetNextState(states::kSetErrorState);
    };
}

WorkerCreator::Handler WorkerCreatorCommon::CommunicationDataWaitApprove() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupCommunicationDataError, [&state] {
            // Time limit and refusal come before the verdict. Once the time is up the refusal is
            // not even asked for, since both lead to the same error state.
            if (WorkerCreatorCommon().IsStartTimeoutExpired(state) || TakeSetupRefusal(state)) {
                return state.SetNextState(states::kSetupCommunicationDataError);
            }
            const std::optional<bool> approved = TakeSetupVerdict(state, actions::kCommunicationDataApprove, "approved");
            // Three outcomes are told apart: no value keeps waiting, false ends the setup, and
            // true goes on to the acceptance. A "state" of "approved" gives true, another text
            // gives false.
            if (!approved) {
                return false;
            }
            if (!*approved) {
                return state.SetNextState(states::kSetupCommunicationDataError);
            }
            // Not resent once the swap has ended, as every setup message (a counterparty that
            // funded had it).
            CoinSwap& swap = SwapOf(state);
            StateContextHelper& helper = HelperOf(state);
            // This is the message that CommunicationDataWaitAccept waits for on the other side. It
            // is handed over before this side enters the success state, so the peer can follow.
            helper.PeerTwoPeerSend(nlohmann::json{{"state", "accepted"}}, actions::kCommunicationDataAccept, swap, true);
            helper.UpdateDatabase(swap);
            return state.SetNextState(states::kSetupCommunicationDataSuccess);
        });
    };
}

// The closing half of the handshake: this side goes on to the swap only after the peer's
// "accepted" has come within the setup time.
WorkerCreator::Handler WorkerCreatorCommon::CommunicationDataWaitAccept() const {
    return [](IState& state) {
        return OrGoTo(state, states::kSetupCommunicationDataError, [&state] {
            if (WorkerCreatorCommon().IsStartTimeoutExpired(state)) {
                return state.SetNextState(states::kSetupCommunicationDataError);
            }
            const std::optional<bool> accepted = TakeSetupVerdict(state, actions::kCommunicationDataAccept, "accepted");
            if (!accepted) {
                return false;
            }
            return state.SetNextState(*accepted ? states::kSetupCommunicationDataSuccess
                                                : states::kSetupCommunicationDataError);
        });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
