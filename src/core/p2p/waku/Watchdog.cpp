#include "core/p2p/waku/Watchdog.h"

namespace {

int64_t SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Watchdog::Watchdog(uint64_t timeoutSeconds, std::function<void()> action, std::chrono::milliseconds pollPeriod)
    : timeout_(timeoutSeconds), pollPeriod_(pollPeriod), action_(std::move(action)) {}

Watchdog::~Watchdog() {
    {
        velkor::utils::LockGuard lock(mutex_);
        running_ = false;
        stopRequested_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void Watchdog::Start() {
    velkor::utils::LockGuard lock(mutex_);
    if (running_ || stopRequested_) {
        return;
    }
    stamp_ = SteadyNow();
    running_ = true;
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Poll(); });
    }
}

void Watchdog::Stop() {
    running_ = false;
}

void Watchdog::Poll() {
    const int64_t timeout = static_cast<int64_t>(timeout_) * 1'000'000'000;
    velkor::utils::UniqueLock lock(mutex_);
    while (!stopRequested_) {
        wake_.wait_for(lock, pollPeriod_, [this] { return stopRequested_.load(); });
        if (stopRequested_) {
            return;
        }
        const int64_t now = SteadyNow();
        if (running_ && now - stamp_ > timeout) {
            lock.unlock();
            action_();
            stamp_ = now;
            lock.lock();
        }
    }
}
