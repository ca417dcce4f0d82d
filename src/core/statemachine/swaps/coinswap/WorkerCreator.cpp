/*
 * Hands each state move to a v1 WorkerCreatorCommon built for that one call and returns its answer
 * unchanged, so nothing is kept between calls and a derived creator may override either move.
 */
#include "core/statemachine/swaps/coinswap/WorkerCreator.h"

#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorCommon.h"

namespace velkor::core::statemachine::swaps::coinswap {

bool WorkerCreator::SetPrevState(IState& state, const std::string& name,
                                 const std::optional<std::string>& status) const {
    return v1::WorkerCreatorCommon().SetPrevState(state, name, status);
}

bool WorkerCreator::SetNextState(IState& state, const std::string& name,
                                 const std::optional<std::string>& status) const {
    return v1::WorkerCreatorCommon().SetNextState(state, name, status);
}

}  // namespace velkor::core::statemachine::swaps::coinswap
