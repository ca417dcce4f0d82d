#include "core/statemachine/swaps/coinswap/HandlerAccess.h"

#include "core/statemachine/IState.h"
#include "core/statemachine/IStateContext.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "app/utils/Log.h"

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

void AppendSwapLog(velkor::core::swaps::coinswap::CoinSwap& swap, int32_t kind, const std::string& text) {
    using velkor::core::swaps::coinswap::SwapClock;
    swap.AddSwapLog(velkor::core::swaps::coinswap::SwapLog(kind, text, {}, SwapClock::NowMs()));
}

void SaveAndSignal(const IState& state, velkor::core::swaps::coinswap::CoinSwap& swap) {
    StateContextHelper& helper = HelperOf(state);
    helper.UpdateDatabase(swap);
    helper.EmitSwapUpdated(swap);
}

void LogHandlerFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        VLOG_ERROR(velkor::log::Main) << e.what();
    } catch (...) {
        VLOG_ERROR(velkor::log::Main) << "unknown exception";
    }
}

}  // namespace velkor::core::statemachine::swaps::coinswap
