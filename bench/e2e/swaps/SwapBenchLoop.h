#pragma once

// The timed loop of a swap benchmark: each iteration one whole swap between the same two wallets,
// timed from the match to both records finished, with every handler call of both machines timed
// and the time between calls put down to what the machine waited for; at the end the shares of
// each side's time and the spread of the swaps' wall times as counters.

#include "HappySwapTime.h"
#include "OnDemandMiner.h"
#include "TimedSwapFactory.h"

#include "core/statemachine/IFactory.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velkor::bench {

class SwapBenchLoop {
public:
    // Shrinks the swap engine's resends and pauses between tries (to `retryPacePercent` of
    // theirs) with the benchmarks' short lock times, until the loop goes. `miner` (may be null):
    // the on-demand miner of the BTC-like chains, asked for a block by the handlers that wait for
    // confirmations, whose blocks each swap counts.
    explicit SwapBenchLoop(int retryPacePercent, OnDemandMiner* miner = nullptr);
    ~SwapBenchLoop();

    // Starts the maker's (Bob's) or the taker's (Alice's) wallet with every handler call of its
    // swap machines timed into that side's split.
    template <typename Node>
    void Start(Node& node, bool maker) {
        node.GetProcessor().SetFactoryMaker([this, maker] { return Factory(maker); });
        node.Start();
    }

    // Runs one swap an iteration, with the id `prefix` followed by the iteration's number, the
    // trade `makeTrade(id)` gives, until both records finish within `limit` (else the benchmark is
    // skipped with an error); then reports the counters.
    template <typename Node, typename MakeTrade>
    void Run(benchmark::State& state, Node& maker, Node& taker, const std::string& prefix, std::chrono::seconds limit,
             MakeTrade makeTrade) {
        int index = 0;
        for (auto _ : state) {
            const std::string id = prefix + std::to_string(index++);
            Begin();
            const auto trade = makeTrade(id);
            const auto took = HappySwapTime(maker, taker, trade, id, limit);
            if (!took) {
                state.SkipWithError("the swap did not finish with the exchange");
                return;
            }
            state.SetIterationTime(*took);
            End(id, *took);
        }
        Report(state);
    }

private:
    std::shared_ptr<core::statemachine::IFactory> Factory(bool maker);
    // Clears both sides' splits before a swap.
    void Begin();
    // Adds a finished swap's splits, wall time and blocks to the totals and prints them.
    void End(const std::string& id, double wall);
    // The shares of each side's time, and the median, mean, spread and extremes of the wall times
    // (and the blocks per swap with a miner), as counters and one line.
    void Report(benchmark::State& state) const;

    OnDemandMiner* miner_;
    std::mutex mutex_;
    SwapTimeSplit bob_;
    SwapTimeSplit alice_;
    SwapTimeSplit bob_total_;
    SwapTimeSplit alice_total_;
    std::vector<double> walls_;
    int blocks_before_ = 0;
    int blocks_total_ = 0;
};

}  // namespace velkor::bench
