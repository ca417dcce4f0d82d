/*
 * Mines on a background thread that sleeps until a block is requested or the miner is destroyed.
 * The mutex guards both flags and the count, but is released while mining so that callers are not
 * held up.
 */
#include "OnDemandMiner.h"

namespace velkor::bench {

using velkor::core::coins::CoinType;

// The thread is the last member declared, so everything Run uses is initialised before it starts.
OnDemandMiner::OnDemandMiner(velkor::test::SwapChains& chains) : chains_(chains), thread_([this] { Run(); }) {}

OnDemandMiner::~OnDemandMiner() {
    {
        std::lock_guard lock(mutex_);
        running_ = false;
    }
    wake_.notify_all();
    thread_.join();
}

void OnDemandMiner::Request() {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_all();
}

int OnDemandMiner::Blocks() const {
    std::lock_guard lock(mutex_);
    return blocks_;
}

void OnDemandMiner::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return requested_ || !running_; });
        if (!running_) {
            return;
        }
        // Cleared before mining, so a request arriving meanwhile sets it again and gets another
        // round.
        requested_ = false;
        lock.unlock();
        for (CoinType coin : {CoinType::Bitcoin, CoinType::Orvelle}) {
            try {
                chains_.Chain(coin).Mine(1);
            } catch (...) {
                // A chain that is stopping: the run then fails on its own time limit.
            }
        }
        lock.lock();
        // Counts rounds: one block on each of the two chains adds 1, not 2.
        ++blocks_;
    }
}

}  // namespace velkor::bench
