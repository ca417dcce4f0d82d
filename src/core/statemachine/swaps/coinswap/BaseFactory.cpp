#include "core/statemachine/swaps/coinswap/BaseFactory.h"
