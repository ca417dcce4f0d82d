#pragma once

#include <string>

namespace velkor::core::statemachine {

class IContext;
class IStateMachine;
class IStateContextHelper;

// What a state's handler reaches the swap through: the shared context, the machine and the helper.
class IStateContext {
public:
    virtual ~IStateContext() = default;
    virtual const std::string& GetName() const = 0;
    virtual IContext* GetContext() const = 0;
    virtual IStateMachine* GetStateMachine() const = 0;
    virtual IStateContextHelper* GetStateContextHelper() const = 0;
};

}  // namespace velkor::core::statemachine
