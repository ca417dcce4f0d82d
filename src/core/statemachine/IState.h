#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace velkor::core::statemachine {

class IStateMachine;
class IStateContext;

// One named state of a machine: its handler and the states it may move to. Every refusal is a
// false result; nothing here throws or logs.
class IState {
public:
    using Handler = std::function<bool(IState&)>;
    using StateTable = std::map<std::string, std::shared_ptr<IState>>;

    virtual ~IState() = default;
    // The state's name.
    virtual const std::string& GetName() const = 0;
    // The machine the state belongs to.
    virtual IStateMachine* GetStateMachine() const = 0;
    // The state context every handler reaches the swap through.
    virtual IStateContext* GetStateContext() const = 0;
    // The handler; may be empty.
    virtual Handler& GetHandler() = 0;
    // The second transition table (no machine of the system fills it).
    virtual StateTable& GetPrevStates() = 0;
    // The states this one may move to, by name.
    virtual StateTable& GetNextStates() = 0;
    // False when a state of that name is already in the table (the first one stays).
    virtual bool AddPrevState(const std::shared_ptr<IState>& state) = 0;
    virtual bool AddNextState(const std::shared_ptr<IState>& state) = 0;
    // Moves the machine to the named entry of the table; false when the name is not there or the
    // machine refuses the move.
    virtual bool SetPrevState(const std::string& name) = 0;
    virtual bool SetNextState(const std::string& name) = 0;
    // The handler's result for this state; false without a handler. Handler exceptions pass.
    virtual bool Execute() = 0;
    // Same as GetStateMachine and GetStateContext.
    virtual IStateMachine* GetMachine() const = 0;
    virtual IStateContext* GetContextOfState() const = 0;
};

}  // namespace velkor::core::statemachine
