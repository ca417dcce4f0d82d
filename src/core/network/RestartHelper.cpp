/*
 * Maps process events onto the base class's counting and timing, ending in a Restart signal.
 */
#include "core/network/RestartHelper.h"

namespace velkor::core::misc {

void RestartHelper::OnStarted() {
    ResetCounts();
}

void RestartHelper::OnStopped() {
    Schedule(delay);
}

void RestartHelper::OnRestart() {
    // Counts as an attempt too, and merges into a request that is already scheduled, keeping that
    // one's wait.
    Schedule(0);
}

void RestartHelper::OnRestartInternal() {
    // False once OnStarted has cleared the pending count, so a timer still armed from before emits
    // nothing.
    if (TakePending()) {
        Q_EMIT Restart();
    }
}

}  // namespace velkor::core::misc

#include "moc_RestartHelper.cpp"
