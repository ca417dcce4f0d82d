#pragma once

namespace velkor::core::statemachine {

// A source of state handlers; the handler factories are the concrete creators' own.
class IWorkerCreator {
public:
    virtual ~IWorkerCreator() = default;
};

}  // namespace velkor::core::statemachine
