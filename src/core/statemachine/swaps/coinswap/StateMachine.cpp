/*
 * Holds the contexts and states of one machine and guards which state is current. Setup runs in
 * order: contexts first, then the states that use them, then a current state. Process runs the
 * current state's handler, which may come back through SetCurrentState to move the machine; the
 * callback then reports the new state.
 */
#include "core/statemachine/swaps/coinswap/StateMachine.h"

#include "core/statemachine/IState.h"
#include "core/statemachine/IStateContext.h"

namespace velkor::core::statemachine::swaps::coinswap {

StateMachine::StateMachine(std::string name) : name_(std::move(name)) {}

StateMachine::~StateMachine() {
    // States linked to each other through their tables hold shared pointers in a circle; clearing
    // the tables breaks it, or they would outlive the machine.
    for (auto& [name, state] : states_) {
        state->GetPrevStates().clear();
        state->GetNextStates().clear();
    }
}

bool StateMachine::AddContext(const std::shared_ptr<IStateContext>& context) {
    if (!context || context->GetStateMachine() != this) {
        return false;
    }
    return contexts_.emplace(context->GetName(), context).second;
}

bool StateMachine::AddState(const std::shared_ptr<IState>& state) {
    if (!state || state->GetStateMachine() != this) {
        return false;
    }
    IStateContext* context = state->GetStateContext();
    if (context == nullptr || context->GetStateMachine() != this) {
        return false;
    }
    // The state must use the very object registered here; another context with the same name is
    // refused.
    const auto registered = contexts_.find(context->GetName());
    if (registered == contexts_.end() || registered->second.get() != context) {
        return false;
    }
    return states_.emplace(state->GetName(), state).second;
}

std::shared_ptr<IState> StateMachine::GetState(const std::string& name) const {
    const auto it = states_.find(name);
    return it == states_.end() ? nullptr : it->second;
}

std::shared_ptr<IStateContext> StateMachine::GetContext(const std::string& name) const {
    const auto it = contexts_.find(name);
    return it == contexts_.end() ? nullptr : it->second;
}

bool StateMachine::SetCurrentState(const std::shared_ptr<IState>& state) {
    if (locked_.load() || !state) {
        return false;
    }
    if (state->GetStateMachine() != this || state->GetStateContext() == nullptr ||
        state->GetStateContext()->GetStateMachine() != this) {
        return false;
    }
    // A state of the right name is not enough: it must be the registered object.
    const auto it = states_.find(state->GetName());
    if (it == states_.end() || it->second != state) {
        return false;
    }
    current_ = state;
    // Called after the change and before the move returns, so the callback sees the new state as
    // current.
    if (callback_) {
        callback_(*current_);
    }
    return true;
}

// Runs one handler per call; a state it moves to is run by the next call.
bool StateMachine::Process() {
    if (!current_) {
        return false;
    }
    // The handler may move the machine; keep the state it runs on alive for the call.
    const std::shared_ptr<IState> state = current_;
    return state->Execute();
}

}  // namespace velkor::core::statemachine::swaps::coinswap
