#pragma once

// One block on each BTC-like chain whenever asked; requests that come while a block is being made
// are served by the next one.

#include "SwapChains.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace velkor::bench {

class OnDemandMiner {
public:
    explicit OnDemandMiner(velkor::test::SwapChains& chains);
    ~OnDemandMiner();
    void Request();
    int Blocks() const;

private:
    void Run();

    velkor::test::SwapChains& chains_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool running_ = true;
    int blocks_ = 0;
    std::thread thread_;
};

}  // namespace velkor::bench
