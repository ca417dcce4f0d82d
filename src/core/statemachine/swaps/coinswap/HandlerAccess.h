#pragma once

// The three things every swap handler needs from the state it runs in.

namespace velkor::core::swaps::coinswap {
class CoinSwap;
}

namespace velkor::core::statemachine {
class IState;
}

namespace velkor::core::statemachine::swaps::coinswap {

class Context;
class StateContextHelper;

// The shared context of the state's machine; throws std::runtime_error "invalid context" when
// the state has none.
Context& ContextOf(const IState& state);
// The swap record; throws "invalid swap" when the context holds none.
velkor::core::swaps::coinswap::CoinSwap& SwapOf(const IState& state);
// The helper; throws "invalid state context helper" when the state has none.
StateContextHelper& HelperOf(const IState& state);

}  // namespace velkor::core::statemachine::swaps::coinswap
