#pragma once

#include <map>
#include <memory>
#include <string>

namespace velkor::core::statemachine {

class IState;
class IStateContext;

// A set of named states and state contexts with a current state and a transition lock.
class IStateMachine {
public:
    using StateTable = std::map<std::string, std::shared_ptr<IState>>;
    using ContextTable = std::map<std::string, std::shared_ptr<IStateContext>>;

    virtual ~IStateMachine() = default;
    virtual const std::string& GetName() const = 0;
    // False when the state or its context belongs to another machine, its context is not
    // registered here, or the name is taken.
    virtual bool AddState(const std::shared_ptr<IState>& state) = 0;
    // False when the context belongs to another machine or the name is taken.
    virtual bool AddContext(const std::shared_ptr<IStateContext>& context) = 0;
    virtual StateTable& GetStates() = 0;
    virtual ContextTable& GetContexts() = 0;
    // Empty when no state has the name.
    virtual std::shared_ptr<IState> GetState(const std::string& name) const = 0;
    // Empty when no context has the name.
    virtual std::shared_ptr<IStateContext> GetContext(const std::string& name) const = 0;
    // False while locked, or when the state is not this very registered object of this machine.
    virtual bool SetCurrentState(const std::shared_ptr<IState>& state) = 0;
    // Empty before the first move.
    virtual const std::shared_ptr<IState>& GetCurrentState() const = 0;
    virtual bool IsLocked() const = 0;
    // While locked every change of the current state is refused.
    virtual void SetLocked(bool locked) = 0;
    // The current state's handler result; false without a current state.
    virtual bool Process() = 0;
};

}  // namespace velkor::core::statemachine
