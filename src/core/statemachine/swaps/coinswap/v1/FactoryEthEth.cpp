#include "core/statemachine/swaps/coinswap/v1/Factory.h"

namespace velkor::core::statemachine::swaps::coinswap::v1 {

bool Factory::BuildEthEthStates(const std::shared_ptr<IStateMachine>&) {
    return false;
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
