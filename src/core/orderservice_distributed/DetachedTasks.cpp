#include "core/orderservice_distributed/DetachedTasks.h"

#include <exception>
#include <iostream>
#include <thread>

namespace velkor::orderservice_distributed {

DetachedTasks::~DetachedTasks() {
    WaitForAll();
}

void DetachedTasks::Run(std::function<void()> task) {
    {
        utils::LockGuard lock(mutex_);
        ++running_;
    }
    try {
        std::thread([this, task = std::move(task)] {
            try {
                task();
            } catch (const std::exception& e) {
                std::cerr << "Detached thread exception: " << e.what() << '\n';
            } catch (...) {
                std::cerr << "Unknown exception in detached thread\n";
            }
            utils::LockGuard lock(mutex_);
            if (--running_ == 0) {
                done_.notify_all();
            }
        }).detach();
    } catch (...) {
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
