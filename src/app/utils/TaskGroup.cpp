#include "app/utils/TaskGroup.h"

namespace velkor::utils {

void TaskGroup::Started() {
    LockGuard lock(mutex_);
    ++pending_;
}

void TaskGroup::Finished() {
    LockGuard lock(mutex_);
    --pending_;
    // Told under the lock: a waiter can only return, and destroy the group, once it is released,
    // and nothing of the group is touched after that.
    if (pending_ == 0) {
        done_.notify_all();
    }
}

void TaskGroup::Wait() {
    UniqueLock lock(mutex_);
    done_.wait(lock, [this]() REQUIRES(mutex_) { return pending_ == 0; });
}

uint32_t TaskGroup::Pending() {
    LockGuard lock(mutex_);
    return pending_;
}

}  // namespace velkor::utils
