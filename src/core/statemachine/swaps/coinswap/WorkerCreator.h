#pragma once

#include "core/statemachine/IState.h"
#include "core/statemachine/IWorkerCreator.h"

#include <optional>
#include <string>

namespace velkor::core::statemachine::swaps::coinswap {

// Base of the sources of swap state handlers. Creators hold no data; a handler is made on a
// temporary creator and captures nothing.
class WorkerCreator : public IWorkerCreator {
public:
    using Handler = IState::Handler;

    // Stores the status text (saved and announced) when given, then moves by the second table.
    virtual bool SetPrevState(IState& state, const std::string& name,
                              const std::optional<std::string>& status = std::nullopt) const;
    // Stores the status text (saved and announced, even when the move is refused) when given, then
    // moves to the declared successor.
    virtual bool SetNextState(IState& state, const std::string& name,
                              const std::optional<std::string>& status = std::nullopt) const;
};

}  // namespace velkor::core::statemachine::swaps::coinswap
