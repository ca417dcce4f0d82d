// The log set-up of one case is dropped before the next, so that a binary run whole lets each
// case set logging up its own way.
#include "app/utils/Log.h"
#include "common/TempHome.h"

namespace {
[[maybe_unused]] const bool kRegistered = (velkor::test::ResetAfterEachCase([] { velkor::ResetLogging(); }), true);
}  // namespace
