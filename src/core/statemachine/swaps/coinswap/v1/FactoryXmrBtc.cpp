#include "core/statemachine/swaps/coinswap/v1/Factory.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

// The pairs' tracks come with their own builders; until a pair's builder is part of the program,
// a swap of that pair gets no machine and its worker never runs.
bool Factory::BuildXmrBtcStates(const std::shared_ptr<IStateMachine>&) {
    return false;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
