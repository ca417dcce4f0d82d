/*
 * Runs a function on its own thread, with Start, Stop and Loop sharing two flags under one mutex
 * and a condition variable that cuts waits short.
 */
#include "app/utils/WorkerThread.h"

namespace velkor::utils {

WorkerThread::~WorkerThread() {
    Stop();
}

void WorkerThread::Start(std::chrono::nanoseconds interval, std::function<void()> function, bool runOnce) {
    // Joins the earlier thread before taking the mutex: Loop needs that mutex to finish, and
    // assigning over a joinable std::thread terminates the program.
    Stop();
    LockGuard lock(mutex_);
    running_ = true;
    stop_ = false;
    try {
        thread_ = std::thread(
            [this, interval, function = std::move(function), runOnce] { Loop(interval, function, runOnce); });
    } catch (...) {
        running_ = false;
        throw;
    }
}

void WorkerThread::Stop() {
    {
        LockGuard lock(mutex_);
        if (running_) {
            stop_ = true;
        }
    }
    condition_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool WorkerThread::IsRunning() {
    LockGuard lock(mutex_);
    return running_ && !stop_;
}

void WorkerThread::Loop(std::chrono::nanoseconds interval, const std::function<void()>& function,
                        bool runOnce) {
    UniqueLock lock(mutex_);
    do {
        // With a 10 s interval and a 3 s call, calls start 13 s apart; a negative interval counts
        // as zero.
        const auto deadline =
            std::chrono::steady_clock::now() + std::max(interval, std::chrono::nanoseconds(0));
        if (condition_.wait_until(lock, deadline, [this]() REQUIRES(mutex_) { return stop_; })) {
            break;
        }
        // Released so that Stop and IsRunning can take the mutex during a long call.
        lock.unlock();
        function();
        lock.lock();
    } while (!runOnce && !stop_);
    running_ = false;
}

}  // namespace velkor::utils
