#include "core/statemachine/swaps/coinswap/SwapSignalProvider.h"
