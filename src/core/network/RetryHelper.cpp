#include "core/network/RetryHelper.h"

#include <QTimer>

#include <algorithm>

namespace velkor::core::misc {

void RetryHelper::ResetCounts() {
    attempts_ = 0;
    pending_ = 0;
    requests_ = 0;
}

int32_t RetryHelper::NextDelay() const {
    const int32_t doublings = requests_ - std::max(quick_requests, 1) + 1;
    if (max_delay <= delay || doublings <= 0) {
        return delay;
    }
    const int64_t grown = int64_t(std::max(delay, 1)) << std::min(doublings, 30);
    return int32_t(std::min<int64_t>(grown, max_delay));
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
        // Disabling does not cancel this timer; TakePending then answers false. An immediate
        // request (0) is asked for on purpose and never backs off.
        const int wait = delayMs > 0 ? NextDelay() : 0;
        QTimer::singleShot(wait, this, [this] { OnRequestDue(); });
    }
    ++pending_;
}

bool RetryHelper::TakePending() {
    if (!enabled || pending_ == 0) {
        return false;
    }
    pending_ = 0;
    ++requests_;
    return true;
}

}  // namespace velkor::core::misc

#include "moc_RetryHelper.cpp"
