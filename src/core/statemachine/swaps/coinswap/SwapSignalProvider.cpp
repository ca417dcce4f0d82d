#include "core/statemachine/swaps/coinswap/SwapSignalProvider.h"

#include "moc_SwapSignalProvider.cpp"
