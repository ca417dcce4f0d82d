#pragma once

#include <memory>
#include <string>

namespace velkor::core::statemachine {

class IContext;
class IStateMachine;

// Makes the state machines of a swap by key.
class IFactory {
public:
    virtual ~IFactory() = default;
    // The machine of the key named `name`, sharing `context`; empty for an unknown key or when
    // the machine cannot be built.
    virtual std::shared_ptr<IStateMachine> CreateStateMachine(const std::string& key, const std::string& name,
                                                              const std::shared_ptr<IContext>& context) = 0;
};

}  // namespace velkor::core::statemachine
