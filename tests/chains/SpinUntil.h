#pragma once

#include <functional>

namespace velkor::test {

// Serves this thread's event loop until `done` holds or `timeoutMs` pass; returns whether it held.
bool SpinUntil(const std::function<bool()>& done, int timeoutMs);

}  // namespace velkor::test
