#pragma once

#include "app/utils/ThreadSafety.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace velkor::utils {

// Runs one function periodically on a thread of its own until stopped. The first call comes
// one interval after Start; each wait starts after the previous call returned. Stop wakes the
// thread at once instead of letting it sleep out its interval.
class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread();

    // Stops any previous thread, then starts calling `function` every `interval` (once only when
    // `runOnce`). The function must catch its own exceptions. Throws std::system_error when the
    // thread cannot be started.
    void Start(std::chrono::nanoseconds interval, std::function<void()> function, bool runOnce = false);

    // Requests the stop and waits for the thread; returns once a running call has finished, and
    // the function is never called again. Must not be called from inside the function.
    void Stop();

    // True from Start until Stop was asked or a single run ended.
    bool IsRunning();

private:
    void Loop(std::chrono::nanoseconds interval, const std::function<void()>& function, bool runOnce);

    std::thread thread_;
    Mutex mutex_;
    std::condition_variable condition_;
    bool running_ GUARDED_BY(mutex_) = false;
    bool stop_ GUARDED_BY(mutex_) = false;
};

}  // namespace velkor::utils
