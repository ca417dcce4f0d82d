#pragma once

namespace velkor::core::statemachine {

// A Qt object that carries the signals of a machine's handlers.
class ISignalProvider {
public:
    virtual ~ISignalProvider() = default;
};

}  // namespace velkor::core::statemachine
