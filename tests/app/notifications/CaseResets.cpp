// The notification hub is process-wide: a case that ends with its busy overlay up or a window
// attached would hand both to the next case when the binary runs whole.
#include "app/notifications/Informer.h"
#include "common/TempHome.h"

namespace velkor::test::notifications_case_resets_test {

namespace {
[[maybe_unused]] const bool kRegistered = (velkor::test::ResetAfterEachCase([] {
                                               Informer::Instance().HideBusyOverlay();
                                               Informer::Instance().Clear();
                                           }),
                                           true);
}  // namespace
}  // namespace velkor::test::notifications_case_resets_test
