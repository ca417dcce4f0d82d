#pragma once

#include "core/statemachine/IState.h"

#include <memory>
#include <string>

namespace velkor::core::statemachine::swaps::coinswap {

// A named state with its handler and its two transition tables. It observes its machine (which
// owns the state), so a machine and its states never keep each other alive.
class State : public IState {
public:
    State(std::string name, const std::shared_ptr<IStateMachine>& machine,
          std::shared_ptr<IStateContext> context, Handler handler);

    const std::string& GetName() const override { return name_; }
    IStateMachine* GetStateMachine() const override;
    IStateContext* GetStateContext() const override { return context_.get(); }
    Handler& GetHandler() override { return handler_; }
    StateTable& GetPrevStates() override { return prev_states_; }
    StateTable& GetNextStates() override { return next_states_; }
    bool AddPrevState(const std::shared_ptr<IState>& state) override;
    bool AddNextState(const std::shared_ptr<IState>& state) override;
    bool SetPrevState(const std::string& name) override;
    bool SetNextState(const std::string& name) override;
    bool Execute() override;
    IStateMachine* GetMachine() const override { return GetStateMachine(); }
    IStateContext* GetContextOfState() const override { return GetStateContext(); }

private:
    bool MoveTo(const StateTable& table, const std::string& name);

    std::string name_;
    std::weak_ptr<IStateMachine> machine_;
    std::shared_ptr<IStateContext> context_;
    Handler handler_;
    StateTable prev_states_;
    StateTable next_states_;
};

// A shared State of the name, machine, context and handler.
std::shared_ptr<IState> MakeState(const char* name, const std::shared_ptr<IStateMachine>& machine,
                                  const std::shared_ptr<IStateContext>& context, IState::Handler handler);

}  // namespace velkor::core::statemachine::swaps::coinswap
