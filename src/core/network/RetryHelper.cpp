#include "core/network/RetryHelper.h"

#include <QTimer>

namespace velkor::core::misc {

void RetryHelper::ResetCounts() {
    attempts_ = 0;
    pending_ = 0;
}

void RetryHelper::Schedule(int delayMs) {
    if (!enabled) {
        return;
    }
    ++attempts_;
    if (max_attempts != -1 && attempts_ > max_attempts) {
        OnAttemptsExhausted();
        return;
    }
    if (pending_ == 0) {
        // Disabling does not cancel this timer; TakePending then answers false.
        QTimer::singleShot(delayMs, this, [this] { OnRequestDue(); });
    }
    ++pending_;
}

bool RetryHelper::TakePending() {
    if (!enabled || pending_ == 0) {
        return false;
    }
    pending_ = 0;
    return true;
}

}  // namespace velkor::core::misc
