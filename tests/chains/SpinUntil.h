#pragma once

#include <functional>

namespace velkor::test {

// `ms` times VELKOR_TIMEOUT_FACTOR (a number of at least 1; 1 when unset or not such a number):
// every wait of the tests for something expected follows it, so that a loaded machine (a slow
// laptop, a build beside the suite) can be given longer without touching a case.
int ScaledTimeout(int ms);

// Serves this thread's event loop until `done` holds or the scaled `timeoutMs` pass; returns
// whether it held.
bool SpinUntil(const std::function<bool()>& done, int timeoutMs);

// Serves this thread's event loop for `ms`, unscaled: a pause that is part of what a case checks.
void SpinFor(int ms);

}  // namespace velkor::test
