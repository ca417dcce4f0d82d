#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorXmrBtc.h"

#include "core/hdwallet/KeyDataGuard.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/v1/HandlerUtils.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SendQueue.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "protocol/coin-swap-action.pb.h"

#include <nlohmann/json.hpp>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::core::swaps::coinswap::Role;
using velkor::core::swaps::coinswap::SwapClock;
using velkor::core::swaps::coinswap::SwapLog;

bool WorkerCreatorXmrBtc::IsStartTimeoutExpired(IState& state) const {
    const std::optional<nlohmann::json> start = SwapOf(state).GetCommonData("start-timestamp-ms");
    int64_t startMs = 0;
    if (!start || !JsonNumberToInt64(*start, startMs)) {
        return false;
    }
    return SwapClock::NowMs() >= startMs + SwapClock::GetTimings().start_timeout_ms;
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetErrorState() const {
    return [](IState& state) {
        try {
            CoinSwap& swap = SwapOf(state);
            swap.SetErrorMode(true);
            AppendSwapLog(swap, SwapLog::kFailure, "An error has occurred in the protocol, swap will continue in error mode");
            SaveAndSignal(state, swap);
        } catch (...) {
        }
        return state.SetNextState("process-error-state");
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetFinishedState() const {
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
            swap.SetCommonData("swap-is-finished", true);
            SaveAndSignal(state, swap);
        } catch (...) {
        }
        return state.SetNextState("wait-send-messages");
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::WaitSendMessages() const {
    return [](IState& state) {
        CoinSwap& swap = SwapOf(state);
        const auto& queue = swap.GetSendQueue();
        if (!velkor::core::swaps::coinswap::IsSendQueueEmpty(queue) &&
            !velkor::core::swaps::coinswap::AllMessagesMaybeSkipped(queue)) {
            return false;
        }
        try {
            swap.SetCommonData("state-machine-finished", true);
            HelperOf(state).UpdateDatabase(swap);
        } catch (...) {
        }
        return state.SetNextState("end");
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::Restore() const {
    return [](IState& state) {
        return OrGoTo(state, "set-error-state", [&state] {
            CoinSwap& swap = SwapOf(state);
            const std::optional<nlohmann::json> initialized = swap.GetCommonData("swap-initialized");
            if (!swap.IsSwapFinished() && initialized && initialized->get<bool>()) {
                return state.SetNextState("swap-keys-restore-[r]");
            }
            if (const auto restore = swap.GetCommonData("state-machine-restore-state")) {
                return state.SetNextState(restore->get<std::string>());
            }
            return state.SetNextState("set-error-state");
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SwapKeysFree() const {
    return [](IState& state) {
        try {
            CoinSwap& swap = SwapOf(state);
            auto& keys = swap.GetSwapKeys();
            for (const auto& guard : {keys.redeem_key, keys.refund_key}) {
                if (guard) {
                    guard->SetUnlockOnRelease(true);
                    guard->SetRemoveStateOnRelease(true);
                }
            }
            keys.Release();
            SaveAndSignal(state, swap);
        } catch (...) {
        }
        return state.SetNextState("set-finished-state");
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::CheckBalanceSuccess() const {
    return [](IState& state) {
        return WorkerCreatorXmrBtc().SetNextState(state, "setup-swap", std::string("Initialization"));
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::CheckBalanceError() const {
    return [](IState& state) { return state.SetNextState("set-error-state"); };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupSwapError() const {
    return CheckBalanceError();
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupSwap() const {
    return [](IState& state) {
        return OrGoTo(state, "setup-swap-error", [&state] {
            return state.SetNextState(SwapOf(state).GetSwapKeys().IsValid() ? "swap-init" : "swap-keys-generate");
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupSwapSuccess() const {
    return [](IState& state) {
        return OrGoTo(state, "setup-swap-error", [&state] {
            CoinSwap& swap = SwapOf(state);
            swap.SetCommonData("swap-initialized", true);
            HelperOf(state).UpdateDatabase(swap);
            return state.SetNextState(swap.IsValid() ? "setup-communication-data" : "setup-swap-error");
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupCommunicationData() const {
    return [](IState& state) {
        return OrGoTo(state, "setup-communication-data-error", [&state] {
            const CoinSwap& swap = SwapOf(state);
            if (!swap.IsValid()) {
                return state.SetNextState("setup-communication-data-error");
            }
            return state.SetNextState(swap.GetRole() == Role(1) ? "communication-data-send-request"
                                                                : "communication-data-wait-request");
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupCommunicationDataSuccess() const {
    return [](IState& state) {
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kStepReached, "Communication data set successfully");
        SaveAndSignal(state, swap);
        return state.SetNextState("start-swap");
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::SetupCommunicationDataError() const {
    return [](IState& state) {
        CoinSwap& swap = SwapOf(state);
        AppendSwapLog(swap, SwapLog::kFailure, "Failed to setup communication data");
        SaveAndSignal(state, swap);
        return state.SetNextState("set-error-state");
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::CommunicationDataWaitApprove() const {
    return [](IState& state) {
        return OrGoTo(state, "setup-communication-data-error", [&state] {
            if (WorkerCreatorXmrBtc().IsStartTimeoutExpired(state)) {
                return state.SetNextState("setup-communication-data-error");
            }
            CoinSwap& swap = SwapOf(state);
            StateContextHelper& helper = HelperOf(state);
            if (TakeSetupRefusal(state)) {
                return state.SetNextState("setup-communication-data-error");
            }
            const auto approve = helper.PopSwapAction("communication-data-approve");
            if (!approve) {
                return false;
            }
            helper.SendMessageConfirmToPeer(approve->uuid(), true, swap);
            nlohmann::json data;
            if (!helper.ParseActionData(*approve, data)) {
                return state.SetNextState("setup-communication-data-error");
            }
            if (data.is_object() && data.contains("state") && JsonEqualsString(data["state"], "approved")) {
                // Not resent once the swap has ended, as every setup message (a counterparty that
                // funded had it).
                helper.PeerTwoPeerSend(nlohmann::json{{"state", "accepted"}}, "communication-data-accept", swap, true);
                helper.UpdateDatabase(swap);
                return state.SetNextState("setup-communication-data-success");
            }
            return state.SetNextState("setup-communication-data-error");
        });
    };
}

WorkerCreator::Handler WorkerCreatorXmrBtc::CommunicationDataWaitAccept() const {
    return [](IState& state) {
        return OrGoTo(state, "setup-communication-data-error", [&state] {
            if (WorkerCreatorXmrBtc().IsStartTimeoutExpired(state)) {
                return state.SetNextState("setup-communication-data-error");
            }
            CoinSwap& swap = SwapOf(state);
            StateContextHelper& helper = HelperOf(state);
            const auto accept = helper.PopSwapAction("communication-data-accept");
            if (!accept) {
                return false;
            }
            helper.SendMessageConfirmToPeer(accept->uuid(), true, swap);
            nlohmann::json data;
            if (!helper.ParseActionData(*accept, data)) {
                return state.SetNextState("setup-communication-data-error");
            }
            const bool accepted = data.is_object() && data.contains("state") && JsonEqualsString(data["state"], "accepted");
            return state.SetNextState(accepted ? "setup-communication-data-success" : "setup-communication-data-error");
        });
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
