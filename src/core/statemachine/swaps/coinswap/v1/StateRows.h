#pragma once

#include "core/statemachine/IState.h"
#include "core/statemachine/IStateContext.h"
#include "core/statemachine/IStateMachine.h"

#include <memory>
#include <vector>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// One state of a machine: its name, its handler and the states it may move to.
struct StateRow {
    const char* name;
    IState::Handler handler;
    std::vector<const char*> next;
};

// Adds the states in row order, then their moves, then lets each restore state move to every
// state; the machine starts at "start". False at the first refusal.
bool BuildStates(const std::shared_ptr<IStateMachine>& machine, const std::shared_ptr<IStateContext>& common,
                 const std::vector<StateRow>& rows, const std::vector<const char*>& restoreStates);

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
