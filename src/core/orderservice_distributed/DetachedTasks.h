#pragma once

#include "app/utils/ThreadSafety.h"

#include <condition_variable>
#include <functional>
#include <mutex>

namespace velkor::orderservice_distributed {

// Runs each task on a thread of its own that nobody joins, and lets the owner wait until all of
// them have ended: the owner's destructor calls WaitForAll, so no task outlives what it uses.
class DetachedTasks {
public:
    DetachedTasks() = default;
    DetachedTasks(const DetachedTasks&) = delete;
    DetachedTasks& operator=(const DetachedTasks&) = delete;
    ~DetachedTasks();

    // Starts the task; one that throws is logged and ends its thread. Throws std::system_error
    // when no thread can be started.
    void Run(std::function<void()> task);
    // Blocks until every task started so far has returned. Must not be called from a task.
    void WaitForAll();

private:
    utils::Mutex mutex_;
    std::condition_variable done_;
    int running_ GUARDED_BY(mutex_) = 0;
};

}  // namespace velkor::orderservice_distributed
