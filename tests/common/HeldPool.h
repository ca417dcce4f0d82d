#pragma once

// Holds every worker of a pool until released. Tasks queued meanwhile wait behind the held ones
// (the queue is first in, first out), so on release the workers all take tasks under test at
// once while more of them stay queued: the pool is full of them.

#include "app/utils/ThreadPool.h"

#include <cstdint>
#include <future>
#include <vector>

namespace velkor::test {

class HeldPool {
public:
    explicit HeldPool(thread_pool& pool) : opened_(gate_.get_future().share()) {
        for (uint32_t i = 0; i < pool.get_thread_count(); ++i) {
            held_.push_back(pool.submit([opened = opened_] { opened.wait(); }));
        }
    }
    HeldPool(const HeldPool&) = delete;
    HeldPool& operator=(const HeldPool&) = delete;
    ~HeldPool() { Release(); }

    // Lets the workers go; once is enough.
    void Release() {
        if (!released_) {
            released_ = true;
            gate_.set_value();
        }
    }
    uint32_t Workers() const { return static_cast<uint32_t>(held_.size()); }

private:
    std::promise<void> gate_;
    std::shared_future<void> opened_;
    std::vector<std::future<bool>> held_;
    bool released_ = false;
};

}  // namespace velkor::test
