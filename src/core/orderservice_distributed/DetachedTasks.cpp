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
        std::lock_guard lock(mutex_);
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
            std::lock_guard lock(mutex_);
            if (--running_ == 0) {
                done_.notify_all();
            }
        }).detach();
    } catch (...) {
        std::lock_guard lock(mutex_);
        --running_;
        throw;
    }
}

void DetachedTasks::WaitForAll() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });
}

}  // namespace velkor::orderservice_distributed
