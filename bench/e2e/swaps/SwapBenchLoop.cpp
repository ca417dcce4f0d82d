/*
 * Keeps the books of a swap benchmark. Begin clears the two sides' time splits, the factories'
 * timed handlers fill them while the swap runs, and End adds them to the totals that Report turns
 * into counters. The mutex is shared with those factories, since handlers may run while the splits
 * are reset or read.
 */
#include "SwapBenchLoop.h"

#include "SwapPairRun.h"

#include "core/swaps/coinswap/SwapClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace velkor::bench {

SwapBenchLoop::SwapBenchLoop(int retryPacePercent, OnDemandMiner* miner) : miner_(miner) {
    test::ShortenSwapPauses(retryPacePercent);
}

SwapBenchLoop::~SwapBenchLoop() {
    // The timings are static and outlast this object, so they are put back to their defaults for
    // whatever runs next.
    core::swaps::coinswap::SwapClock::SetTimings({});
}

std::shared_ptr<core::statemachine::IFactory> SwapBenchLoop::Factory(bool maker) {
    std::function<void()> blockWanted;
    if (miner_ != nullptr) {
        // Captures the miner pointer itself, so the miner has to outlive the machines that call
        // this. Without a miner the function stays empty.
        blockWanted = [miner = miner_] { miner->Request(); };
    }
    return std::make_shared<TimedSwapFactory>(mutex_, maker ? bob_ : alice_, std::move(blockWanted));
}

void SwapBenchLoop::Begin() {
    {
        std::lock_guard lock(mutex_);
        bob_ = SwapTimeSplit();
        alice_ = SwapTimeSplit();
    }
    // The miner's count runs on across swaps, so End needs this starting point: 12 before and 17
    // after means 5 blocks.
    blocks_before_ = miner_ != nullptr ? miner_->Blocks() : 0;
}

void SwapBenchLoop::End(const std::string& id, double wall) {
    std::lock_guard lock(mutex_);
    bob_total_.Add(bob_);
    alice_total_.Add(alice_);
    walls_.push_back(wall);
    std::printf("swap %s: %.2f s; Alice work %.2f blocks %.2f peer %.2f pauses %.2f (%d calls); "
                "Bob work %.2f blocks %.2f peer %.2f pauses %.2f (%d calls)",
                id.c_str(), wall, alice_.work, alice_.blocks, alice_.peer, alice_.pauses, alice_.calls, bob_.work,
                bob_.blocks, bob_.peer, bob_.pauses, bob_.calls);
    if (miner_ != nullptr) {
        // This takes the miner's mutex while holding the loop's. The miner never takes the loop's,
        // so the two cannot deadlock.
        const int blocks = miner_->Blocks() - blocks_before_;
        blocks_total_ += blocks;
        std::printf("; %d blocks", blocks);
    }
    std::printf("\n");
    alice_.PrintStates("Alice");
    bob_.PrintStates("Bob");
    std::fflush(stdout);
}

void SwapBenchLoop::Report(benchmark::State& state) const {
    AddShareCounters(state, alice_total_, bob_total_);
    if (walls_.empty()) {
        return;
    }
    // Sorts a copy, as this method is const and the walls are kept in the order the swaps ran.
    std::vector<double> walls = walls_;
    std::sort(walls.begin(), walls.end());
    const size_t n = walls.size();
    // With five swaps this is the third time; with 10, 12, 14 and 20 s it is (12 + 14) / 2 = 13.
    const double median = n % 2 == 1 ? walls[n / 2] : (walls[n / 2 - 1] + walls[n / 2]) / 2;
    double mean = 0;
    for (double wall : walls) {
        mean += wall / double(n);
    }
    double square = 0;
    for (double wall : walls) {
        square += (wall - mean) * (wall - mean);
    }
    // The sample deviation, dividing by n - 1: times of 10, 12 and 14 s give sqrt(8 / 2) = 2. A
    // single swap gives 0 rather than a division by zero.
    const double sd = n > 1 ? std::sqrt(square / double(n - 1)) : 0;
    state.counters["wall_s_median"] = median;
    state.counters["wall_s_mean"] = mean;
    state.counters["wall_s_sd"] = sd;
    state.counters["wall_s_min"] = walls.front();
    state.counters["wall_s_max"] = walls.back();
    if (miner_ != nullptr) {
        state.counters["blocks_per_swap"] = double(blocks_total_) / double(n);
    }
    std::printf("%zu swaps: median %.2f s, mean %.2f s, sd %.2f s, min %.2f s, max %.2f s\n", n, median, mean, sd,
                walls.front(), walls.back());
}

}  // namespace velkor::bench
