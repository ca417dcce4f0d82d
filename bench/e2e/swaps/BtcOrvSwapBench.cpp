// Wall time of one whole BTC<->ORV swap between two wallets with their real accounts on the local
// chains (btcd in regtest and the Orvelle test chain behind our Electrum front), joined by the
// relay stand-in, and where that time goes. Blocks are mined on demand: as soon as a side waits
// for a confirmation, not on a timer. Every handler call of both machines is timed; the time
// between calls is put down to what the machine was waiting for in the state it stayed in:
// blocks (confirmations), the peer (its messages) or the handlers' own pauses between tries.
//
// Run inside scripts/offline.sh (it starts local nodes), from the build folder.

#include "BtcOrvSwapNode.h"
#include "OnDemandMiner.h"
#include "SwapChains.h"
#include "HappySwapTime.h"
#include "TimedSwapFactory.h"

#include "core/swaps/coinswap/SwapClock.h"
#include "support/SwapTestNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using velkor::core::coins::CoinType;
using namespace velkor::test;
using velkor::bench::AddShareCounters;
using velkor::bench::OnDemandMiner;
using velkor::bench::SwapTimeSplit;
using velkor::bench::TimedSwapFactory;

constexpr int64_t kBtcAmount = 1'000'000;
constexpr int64_t kOrvAmount = 50'000'000;

struct Run {
    std::unique_ptr<SwapChains> chains;
    std::unique_ptr<OnDemandMiner> miner;
    LoopbackNetwork network;
    std::unique_ptr<BtcOrvSwapNode> maker;
    std::unique_ptr<BtcOrvSwapNode> taker;
    std::mutex mutex;
    SwapTimeSplit bob;
    SwapTimeSplit alice;
};

void HappyPathSwap(benchmark::State& state) {
    velkor::core::swaps::coinswap::SwapTimings timings;
    timings.resend_interval_ms = 2'000;
    timings.retry_pace_percent = 5;
    velkor::core::swaps::coinswap::SwapClock::SetTimings(timings);
    const nlohmann::json settings = ShortSwapSettings(200, 50, 100, 20);

    Run run;
    run.chains = std::make_unique<SwapChains>();
    run.miner = std::make_unique<OnDemandMiner>(*run.chains);
    run.maker = std::make_unique<BtcOrvSwapNode>(SwapRelay::Loopback(run.network, "maker-node"), 0,
                                                 run.chains->Endpoints(), settings);
    run.taker = std::make_unique<BtcOrvSwapNode>(SwapRelay::Loopback(run.network, "taker-node"), 1,
                                                 run.chains->Endpoints(), settings);
    // A handler of a state that waits for confirmations asks the miner for a block.
    const auto block = [&] { run.miner->Request(); };
    run.maker->GetProcessor().SetFactoryMaker([&] { return std::make_shared<TimedSwapFactory>(run.mutex, run.bob, block); });
    run.taker->GetProcessor().SetFactoryMaker(
        [&] { return std::make_shared<TimedSwapFactory>(run.mutex, run.alice, block); });
    run.maker->Start();
    run.taker->Start();
    const int swaps = int(state.max_iterations);
    run.chains->Pay(CoinType::Bitcoin, run.maker->ReceiveAddress(CoinType::Bitcoin), (kBtcAmount + 100'000) * swaps);
    run.chains->Pay(CoinType::Orvelle, run.taker->ReceiveAddress(CoinType::Orvelle), (kOrvAmount + 100'000) * swaps);
    if (!WaitForCondition([&] { return run.maker->Balance(CoinType::Bitcoin) > 0 && run.taker->Balance(CoinType::Orvelle) > 0; },
                          std::chrono::seconds(60))) {
        state.SkipWithError("the wallets never saw their coins");
        return;
    }

    SwapTimeSplit bobTotal;
    SwapTimeSplit aliceTotal;
    std::vector<double> walls;
    int blocksTotal = 0;
    int index = 0;
    for (auto _ : state) {
        const std::string id = "bench-" + std::to_string(index++);
        {
            std::lock_guard lock(run.mutex);
            run.bob = SwapTimeSplit();
            run.alice = SwapTimeSplit();
        }
        const int blocksBefore = run.miner->Blocks();
        const auto trade = MakeBtcOrvTrade(id, *run.maker, *run.taker, kBtcAmount, kOrvAmount);
        const auto took = velkor::bench::HappySwapTime(*run.maker, *run.taker, trade, id, std::chrono::seconds(300));
        if (!took) {
            state.SkipWithError("the swap did not finish with the exchange");
            return;
        }
        const double wall = *took;
        state.SetIterationTime(wall);
        std::lock_guard lock(run.mutex);
        bobTotal.Add(run.bob);
        aliceTotal.Add(run.alice);
        walls.push_back(wall);
        blocksTotal += run.miner->Blocks() - blocksBefore;
        std::printf("swap %s: %.2f s; Alice work %.2f blocks %.2f peer %.2f pauses %.2f (%d calls); "
                    "Bob work %.2f blocks %.2f peer %.2f pauses %.2f (%d calls); %d blocks\n",
                    id.c_str(), wall, run.alice.work, run.alice.blocks, run.alice.peer, run.alice.pauses,
                    run.alice.calls, run.bob.work, run.bob.blocks, run.bob.peer, run.bob.pauses, run.bob.calls,
                    run.miner->Blocks() - blocksBefore);
        run.alice.PrintStates("Alice");
        run.bob.PrintStates("Bob");
        std::fflush(stdout);
    }
    AddShareCounters(state, aliceTotal, bobTotal);
    if (!walls.empty()) {
        double mean = 0;
        for (double wall : walls) {
            mean += wall / double(walls.size());
        }
        double square = 0;
        for (double wall : walls) {
            square += (wall - mean) * (wall - mean);
        }
        state.counters["wall_s_mean"] = mean;
        state.counters["wall_s_sd"] = walls.size() > 1 ? std::sqrt(square / double(walls.size() - 1)) : 0;
        state.counters["wall_s_min"] = *std::min_element(walls.begin(), walls.end());
        state.counters["wall_s_max"] = *std::max_element(walls.begin(), walls.end());
        state.counters["blocks_per_swap"] = double(blocksTotal) / double(walls.size());
    }
    run.maker.reset();
    run.taker.reset();
}

BENCHMARK(HappyPathSwap)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(5);

}  // namespace
