/*
 * Maps connection events onto the base class's counting and timing; the timer comes back through
 * OnReconnectInternal, which emits at most one Reconnect per scheduled batch.
 */
#include "core/network/ReconnectHelper.h"

namespace velkor::core::misc {

void ReconnectHelper::OnConnected() {
    ResetCounts();
}

void ReconnectHelper::OnDisconnected() {
    // Any value above 0 just selects the back-off: with a delay of 5000, three quick requests and
    // a large enough maximum, the waits run 5000, 5000, 5000, 10000, 20000.
    Schedule(delay);
}

void ReconnectHelper::OnReconnect() {
    Schedule(0);
}

void ReconnectHelper::OnReconnectInternal() {
    if (TakePending()) {
        Q_EMIT Reconnect();
    }
}

}  // namespace velkor::core::misc

#include "moc_ReconnectHelper.cpp"
