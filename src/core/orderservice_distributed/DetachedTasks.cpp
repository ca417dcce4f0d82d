/*
 * Starts tasks on detached threads and counts those still running, so that an owner can wait for
 * the count to reach zero.
 */
#include "core/orderservice_distributed/DetachedTasks.h"

#include "app/utils/Log.h"

#include <exception>
#include <thread>

namespace velkor::orderservice_distributed {

DetachedTasks::~DetachedTasks() {
    WaitForAll();
}

void DetachedTasks::Run(std::function<void()> task) {
    {
        utils::LockGuard lock(mutex_);
        // Counted before the thread exists; otherwise WaitForAll could see zero while a task is
        // just starting.
        ++running_;
    }
    try {
        std::thread([this, task = std::move(task)] {
            try {
                task();
            } catch (const std::exception& e) {
                VLOG_ERROR(velkor::log::OrderService) << "A detached order task failed: " << e.what();
            } catch (...) {
                VLOG_ERROR(velkor::log::OrderService) << "A detached order task failed";
            }
            // Notifying under the lock keeps the waiter from returning, and destroying done_,
            // while this thread still uses it.
            utils::LockGuard lock(mutex_);
            if (--running_ == 0) {
                done_.notify_all();
            }
        }).detach();
    } catch (...) {
        // No thread will lower the count for this task, so it is taken back here.
        utils::LockGuard lock(mutex_);
        --running_;
        throw;
    }
}

void DetachedTasks::WaitForAll() {
    utils::UniqueLock lock(mutex_);
    done_.wait(lock, [this]() REQUIRES(mutex_) { return running_ == 0; });
}

}  // namespace velkor::orderservice_distributed
