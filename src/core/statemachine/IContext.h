#pragma once

namespace velkor::core::statemachine {

// The data a machine's handlers share; users read the concrete context's members directly.
class IContext {
public:
    virtual ~IContext() = default;
};

}  // namespace velkor::core::statemachine
