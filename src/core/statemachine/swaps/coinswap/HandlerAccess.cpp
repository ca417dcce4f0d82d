#include "core/statemachine/swaps/coinswap/HandlerAccess.h"

#include "core/statemachine/IState.h"
#include "core/statemachine/IStateContext.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"

#include <stdexcept>

namespace velkor::core::statemachine::swaps::coinswap {

Context& ContextOf(const IState& state) {
    IStateContext* stateContext = state.GetStateContext();
    auto* context = stateContext != nullptr ? dynamic_cast<Context*>(stateContext->GetContext()) : nullptr;
    if (context == nullptr) {
        throw std::runtime_error("invalid context");
    }
    return *context;
}

velkor::core::swaps::coinswap::CoinSwap& SwapOf(const IState& state) {
    Context& context = ContextOf(state);
    if (!context.swap) {
        throw std::runtime_error("invalid swap");
    }
    return *context.swap;
}

StateContextHelper& HelperOf(const IState& state) {
    IStateContext* stateContext = state.GetStateContext();
    auto* helper =
        stateContext != nullptr ? dynamic_cast<StateContextHelper*>(stateContext->GetStateContextHelper()) : nullptr;
    if (helper == nullptr) {
        throw std::runtime_error("invalid state context helper");
    }
    return *helper;
}

}  // namespace velkor::core::statemachine::swaps::coinswap
