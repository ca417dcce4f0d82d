/*
 * Runs queued tasks on a fixed set of threads that share one mutex, one queue and a count of
 * unfinished tasks. A push raises the count and wakes a worker; the worker takes the front task,
 * runs it unlocked, then lowers the count and wakes waiters once the pool is idle.
 */
#include "app/utils/ThreadPool.h"

#include <system_error>

namespace {

uint32_t WorkerCount(uint32_t requested) {
    if (requested != 0) {
        return requested;
    }
    // A platform that cannot tell its thread count still gets a worker, or no task would ever run.
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 1 : hardware;
}

}  // namespace

thread_pool::thread_pool(uint32_t threadCount) : thread_count_(WorkerCount(threadCount)) {
    threads_.reserve(thread_count_);
    try {
        create_threads();
    } catch (...) {
        {
            // Workers already started must be stopped and joined, since destroying a joinable
            // std::thread ends the process.
            velkor::utils::LockGuard lock(queue_mutex_);
            running_ = false;
        }
        task_available_.notify_all();
        for (auto& thread : threads_) {
            thread.join();
        }
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
}

thread_pool::~thread_pool() {
    // The wait comes first because a worker leaves as soon as running_ is false, even with tasks
    // queued. In a paused pool the queued tasks are dropped unrun.
    wait_for_tasks();
    {
        velkor::utils::LockGuard lock(queue_mutex_);
        running_ = false;
    }
    task_available_.notify_all();
    for (auto& thread : threads_) {
        thread.join();
    }
}

void thread_pool::create_threads() {
    for (uint32_t i = 0; i < thread_count_; ++i) {
        threads_.emplace_back(&thread_pool::worker, this);
    }
}

void thread_pool::push(std::function<void()> task) {
    {
        velkor::utils::LockGuard lock(queue_mutex_);
        // Count and queue change under one lock, as the paused idle test compares them.
        ++tasks_total_;
        tasks_.push(std::move(task));
    }
    task_available_.notify_one();
}

void thread_pool::worker() {
    velkor::utils::UniqueLock lock(queue_mutex_);
    for (;;) {
        task_available_.wait(lock, [this]() REQUIRES(queue_mutex_) { return !running_ || (!paused_ && !tasks_.empty()); });
        if (!running_) {
            return;
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop();
        // Released so that other workers can go on and the task itself can submit more.
        lock.unlock();
        task();
        task = nullptr;  // the task's captures go before it counts as done
        lock.lock();
        --tasks_total_;
        if (idle_locked()) {
            task_done_.notify_all();
        }
    }
}

bool thread_pool::idle_locked() const {
    // While paused, 5 in total with 3 queued means 2 still run, so the pool is not idle until both
    // are 3.
    return paused_ ? tasks_total_ == tasks_.size() : tasks_total_ == 0;
}

void thread_pool::wait_for_tasks() {
    velkor::utils::UniqueLock lock(queue_mutex_);
    task_done_.wait(lock, [this]() REQUIRES(queue_mutex_) { return idle_locked(); });
}

void thread_pool::pause() {
    {
        velkor::utils::LockGuard lock(queue_mutex_);
        paused_ = true;
    }
    // A waiter may now be satisfied: nothing running while the rest stays queued.
    task_done_.notify_all();
}

void thread_pool::unpause() {
    {
        velkor::utils::LockGuard lock(queue_mutex_);
        paused_ = false;
    }
    // Several tasks may have piled up during the pause, so every worker is woken.
    task_available_.notify_all();
}
