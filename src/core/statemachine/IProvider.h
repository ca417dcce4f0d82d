#pragma once

namespace velkor::core::statemachine {

// Something a machine's context provides to its handlers.
class IProvider {
public:
    virtual ~IProvider() = default;
};

}  // namespace velkor::core::statemachine
