#pragma once

#include "core/statemachine/IFactory.h"

namespace velkor::core::statemachine::swaps::coinswap {

// Base of the factories of swap machines.
class BaseFactory : public IFactory {};

}  // namespace velkor::core::statemachine::swaps::coinswap
