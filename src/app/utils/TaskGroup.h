#pragma once

#include "app/utils/ThreadPool.h"
#include "app/utils/ThreadSafety.h"

#include <condition_variable>
#include <cstdint>
#include <utility>

namespace velkor::utils {

// The tasks one owner puts on a pool it shares with others. The owner waits for its own tasks
// before it goes (they hold a raw pointer to it) without waiting for the rest of the pool, which
// may be busy for long with other owners' work or with work that waits on this owner.
class TaskGroup {
public:
    // `pool` is not owned and must outlive the group.
    explicit TaskGroup(thread_pool* pool) : pool_(pool) {}
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;
    // Waits for the group's tasks.
    ~TaskGroup() { Wait(); }

    // Queues `task` on the pool as thread_pool::submit does and counts it until it has returned
    // and its captures are gone.
    template <typename F>
    auto submit(F&& task) {
        Started();
        try {
            return pool_->submit([this, task = std::forward<F>(task)]() mutable {
                // Declared first, so it counts the task done after the captures below are gone.
                const Finisher finisher{*this};
                auto running = std::move(task);
                return running();
            });
        } catch (...) {
            Finished();
            throw;
        }
    }

    // Blocks until none of the group's tasks is queued or running. Must not be called from one of
    // them (it would wait for itself).
    void Wait() EXCLUDES(mutex_);

    // The group's tasks queued plus running.
    uint32_t Pending() EXCLUDES(mutex_);

    thread_pool* Pool() const { return pool_; }

private:
    struct Finisher {
        TaskGroup& group;
        ~Finisher() { group.Finished(); }
    };

    void Started() EXCLUDES(mutex_);
    void Finished() EXCLUDES(mutex_);

    thread_pool* pool_;
    Mutex mutex_;
    std::condition_variable done_;
    uint32_t pending_ GUARDED_BY(mutex_) = 0;
};

}  // namespace velkor::utils
