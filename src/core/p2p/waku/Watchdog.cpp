#include "core/p2p/waku/Watchdog.h"

Watchdog::Watchdog(uint64_t timeoutSeconds, std::function<void()> action)
    : timeout_(std::chrono::seconds(timeoutSeconds)), action_(std::move(action)) {}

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
    {
        velkor::utils::LockGuard lock(mutex_);
        if (running_ || stopRequested_) {
            return;
        }
        stamp_ = std::chrono::steady_clock::now();
        running_ = true;
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Run(); });
            return;
        }
    }
    wake_.notify_all();
}

void Watchdog::Stop() {
    // The thread is not woken: at the time the action was due it finds nothing to do and sleeps
    // until the next start.
    running_ = false;
}

void Watchdog::Run() {
    velkor::utils::UniqueLock lock(mutex_);
    while (!stopRequested_) {
        if (!running_) {
            wake_.wait(lock, [this] { return stopRequested_.load() || running_.load(); });
            continue;
        }
        const auto due = stamp_.load() + timeout_;
        // A start while this waits moves the time the action is due: the wait begins again.
        const auto stamp = stamp_.load();
        if (wake_.wait_until(lock, due, [&] { return stopRequested_.load() || stamp_.load() != stamp; })) {
            continue;
        }
        if (!running_) {
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        lock.unlock();
        action_();
        stamp_ = now;
        lock.lock();
    }
}
