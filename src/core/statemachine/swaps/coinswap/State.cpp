/*
 * Keeps a named state's transition tables and turns the name of a target into a move of its
 * machine. The handler run by Execute asks for a move by name, the name is looked up in this
 * state's own table, and the state found is handed to the machine, which has the last word. The
 * tables must therefore be filled before a handler runs.
 */
#include "core/statemachine/swaps/coinswap/State.h"

#include "core/statemachine/IStateMachine.h"

namespace velkor::core::statemachine::swaps::coinswap {

State::State(std::string name, const std::shared_ptr<IStateMachine>& machine,
             std::shared_ptr<IStateContext> context, Handler handler)
    : name_(std::move(name)), machine_(machine), context_(std::move(context)), handler_(std::move(handler)) {}

IStateMachine* State::GetStateMachine() const {
    // The machine owns its states, so it outlives every call made through one of them.
    return machine_.lock().get();
}

bool State::AddPrevState(const std::shared_ptr<IState>& state) {
    return state && prev_states_.emplace(state->GetName(), state).second;
}

// The first state of a name stays: adding a second one with that name returns false and changes
// nothing.
bool State::AddNextState(const std::shared_ptr<IState>& state) {
    return state && next_states_.emplace(state->GetName(), state).second;
}

bool State::SetPrevState(const std::string& name) {
    return MoveTo(prev_states_, name);
}

bool State::SetNextState(const std::string& name) {
    return MoveTo(next_states_, name);
}

// False covers a name missing from the table, a machine already gone and a machine that refuses,
// so a caller cannot tell them apart.
bool State::MoveTo(const StateTable& table, const std::string& name) {
    const auto it = table.find(name);
    if (it == table.end() || !it->second || it->second->GetName() != name) {
        return false;
    }
    const std::shared_ptr<IStateMachine> machine = machine_.lock();
    return machine && machine->SetCurrentState(it->second);
}

bool State::Execute() {
    if (!handler_) {
        return false;
    }
    return handler_(*this);
}

std::shared_ptr<IState> MakeState(const char* name, const std::shared_ptr<IStateMachine>& machine,
                                  const std::shared_ptr<IStateContext>& context, IState::Handler handler) {
    return std::make_shared<State>(name, machine, context, std::move(handler));
}

}  // namespace velkor::core::statemachine::swaps::coinswap
