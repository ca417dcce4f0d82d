#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"

#include "app/utils/WalletRunState.h"
#include "core/IWalletContext.h"
#include "core/identity/WalletId.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/HandlerAccess.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/StateNames.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapClock.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

using velkor::core::swaps::coinswap::SwapClock;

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
        while (check->Process()) {
            if (velkor::utils::WalletRunState::IsStopping(walletId)) {
                break;
            }
        }
        const std::shared_ptr<IState>& current = check->GetCurrentState();
        const std::string name = current ? current->GetName() : std::string();
        if (name == states::kSuccess) {
            return WorkerCreatorCommon().SetNextState(state, states::kCheckBalance, std::string("Balance checking"));
        }
        if (name == states::kFailed || name == states::kTimeout) {
            return state.SetNextState(states::kSetErrorState);
        }
        return false;
    };
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
