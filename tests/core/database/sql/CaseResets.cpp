// What one case leaves in the process (the store connections it opened, the log set-up) is
// dropped before the next, so that a binary run whole gives each case a fresh start.
#include "app/utils/Log.h"
#include "common/TempHome.h"
#include "core/database/sql/StoreOwner.h"

namespace {
[[maybe_unused]] const bool kRegistered = (velkor::test::ResetAfterEachCase([] {
                                               velkor::core::database::sql::StoreOwner::CloseAll();
                                               velkor::ResetLogging();
                                           }),
                                           true);
}  // namespace
