#pragma once

#include "app/utils/ThreadSafety.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <type_traits>
#include <vector>

// A fixed set of worker threads over one first-in-first-out task queue. Tasks are observed through
// the future that `submit` returns, which also carries any exception the task throws. Idle workers
// sleep on a condition variable until a task arrives, so an idle pool costs no CPU.
class thread_pool {
public:
    // `threadCount` workers; 0 means one per hardware thread (at least one). Throws
    // std::system_error when a thread cannot be started.
    explicit thread_pool(uint32_t threadCount = 0);
    thread_pool(const thread_pool&) = delete;
    thread_pool& operator=(const thread_pool&) = delete;

    // Runs every task already submitted (unless paused), then stops and joins the workers. Must not
    // run on one of the pool's own workers.
    ~thread_pool();

    // Queues `task`. A task returning nothing gives a future that becomes true when it has
    // returned; a task returning R gives a future of R. An exception thrown by the task is
    // rethrown by the future's get. Dropping the future neither cancels nor waits.
    template <typename F, typename R = std::invoke_result_t<std::decay_t<F>&>>
    std::future<std::conditional_t<std::is_void_v<R>, bool, R>> submit(F&& task) {
        using Result = std::conditional_t<std::is_void_v<R>, bool, R>;
        struct State {
            std::decay_t<F> task;
            std::promise<Result> promise;
        };
        auto state = std::make_shared<State>(State{std::forward<F>(task), {}});
        std::future<Result> future = state->promise.get_future();
        push([state] {
            try {
                if constexpr (std::is_void_v<R>) {
                    state->task();
                    state->promise.set_value(true);
                } else {
                    state->promise.set_value(state->task());
                }
            } catch (...) {
                try {
                    state->promise.set_exception(std::current_exception());
                } catch (...) {
                }
            }
        });
        return future;
    }

    // Blocks until no task is running and, unless paused, none is queued. Must not be called from
    // a task of this pool (it would wait for itself).
    void wait_for_tasks() EXCLUDES(queue_mutex_);

    // While paused, workers take no new task; queued tasks wait for `unpause`.
    void pause() EXCLUDES(queue_mutex_);
    void unpause() EXCLUDES(queue_mutex_);
    bool is_paused() const { return paused_.load(); }

    // Number of workers, fixed for the pool's life.
    uint32_t get_thread_count() const { return thread_count_; }

    // Tasks queued plus tasks running.
    uint32_t get_tasks_total() const { return tasks_total_.load(); }

private:
    void push(std::function<void()> task) EXCLUDES(queue_mutex_);
    void create_threads();
    void worker() EXCLUDES(queue_mutex_);
    bool idle_locked() const REQUIRES(queue_mutex_);

    std::atomic<bool> paused_{false};
    mutable velkor::utils::Mutex queue_mutex_;
    std::condition_variable task_available_;  // workers wait here
    std::condition_variable task_done_;       // wait_for_tasks waits here
    bool running_ GUARDED_BY(queue_mutex_) = true;
    std::queue<std::function<void()>> tasks_ GUARDED_BY(queue_mutex_);
    uint32_t thread_count_;
    std::vector<std::thread> threads_;
    std::atomic<uint32_t> tasks_total_{0};
};
