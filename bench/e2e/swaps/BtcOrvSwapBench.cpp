// Wall time of one whole BTC<->ORV swap between two wallets with their real accounts on the local
// chains (btcd in regtest and the Orvelle test chain behind our Electrum front), joined by the
// relay stand-in, and where that time goes. Blocks are mined on demand: as soon as a side waits
// for a confirmation, not on a timer. Every handler call of both machines is timed; the time
// between calls is put down to what the machine was waiting for in the state it stayed in:
// blocks (confirmations), the peer (its messages) or the handlers' own pauses between tries.
//
// Run inside scripts/offline.sh (it starts local nodes), from the build folder.

#include "BtcOrvSwapNode.h"
#include "SwapChains.h"

#include "core/statemachine/IFactory.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/v1/Factory.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "support/SwapTestNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using velkor::core::coins::CoinType;
using namespace velkor::test;
namespace sm = velkor::core::statemachine;

constexpr int64_t kBtcAmount = 1'000'000;
constexpr int64_t kOrvAmount = 50'000'000;

// States whose handler waits for a transaction's confirmations, and states that wait for a peer
// message; every other state that stays waits out a pause of its own handler.
const std::set<std::string> kBlockStates = {"xxx-fund-wait-confirm", "xxx-fund-verify", "xxx-redeem-wait-confirm",
                                            "xxx-refund-wait-confirm", "xxx-redeem-scan"};
const std::set<std::string> kPeerStates = {"communication-data-wait-request", "communication-data-wait-response",
                                           "communication-data-wait-accept", "communication-data-wait-approve",
                                           "xxx-fund-wait", "xxx-fund-wait-verify", "xxx-redeem-wait"};

// One block on each chain whenever asked; requests that come while a block is being made are
// served by the next one.
class OnDemandMiner {
public:
    explicit OnDemandMiner(SwapChains& chains) : chains_(chains), thread_([this] { Run(); }) {}
    ~OnDemandMiner() {
        {
            std::lock_guard lock(mutex_);
            running_ = false;
        }
        wake_.notify_all();
        thread_.join();
    }
    void Request() {
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_all();
    }
    int Blocks() const {
        std::lock_guard lock(mutex_);
        return blocks_;
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return requested_ || !running_; });
            if (!running_) {
                return;
            }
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
            ++blocks_;
        }
    }

    SwapChains& chains_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool running_ = true;
    int blocks_ = 0;
    std::thread thread_;
};

// Where one side's time went.
struct Split {
    double work = 0;
    double blocks = 0;
    double peer = 0;
    double pauses = 0;
    int calls = 0;
    std::map<std::string, double> idle;  // waits by the state waited in
    std::map<std::string, double> busy;  // handler time by state
};

// The program's own machines with every top-level handler timed; a handler of a state that waits
// for confirmations asks the miner for a block.
class TimedFactory : public sm::IFactory {
public:
    TimedFactory(OnDemandMiner& miner, std::mutex& mutex, Split& split)
        : miner_(miner), mutex_(mutex), split_(split) {}

    std::shared_ptr<sm::IStateMachine> CreateStateMachine(const std::string& key, const std::string& name,
                                                          const std::shared_ptr<sm::IContext>& context) override {
        auto machine = sm::swaps::coinswap::v1::Factory().CreateStateMachine(key, name, context);
        if (!machine || key != "coin-swap-sm") {
            return machine;  // sub machines run inside a timed handler
        }
        auto last = std::make_shared<std::optional<std::pair<Clock::time_point, std::string>>>();
        for (auto& [stateName, state] : machine->GetStates()) {
            sm::IState::Handler inner = state->GetHandler();
            // The factory goes once the machine is made: the handlers keep what they use.
            state->GetHandler() = [&miner = miner_, &mutex = mutex_, &split = split_, inner, last,
                                   stateName = stateName](sm::IState& s) {
                const auto start = Clock::now();
                const bool moved = inner(s);
                const auto end = Clock::now();
                std::lock_guard lock(mutex);
                if (*last) {
                    // Between the end of a call that stayed and this one, the machine waited.
                    const double idle = std::chrono::duration<double>(start - (*last)->first).count();
                    const std::string& waited = (*last)->second;
                    split.idle[waited] += idle;
                    (kBlockStates.count(waited) ? split.blocks
                                                : kPeerStates.count(waited) ? split.peer : split.pauses) += idle;
                }
                split.work += std::chrono::duration<double>(end - start).count();
                split.busy[stateName] += std::chrono::duration<double>(end - start).count();
                ++split.calls;
                *last = moved ? std::nullopt : std::make_optional(std::make_pair(end, stateName));
                const auto& current = s.GetStateMachine()->GetCurrentState();
                if (kBlockStates.count(stateName) || (current && kBlockStates.count(current->GetName()))) {
                    miner.Request();
                }
                return moved;
            };
        }
        return machine;
    }

private:
    OnDemandMiner& miner_;
    std::mutex& mutex_;
    Split& split_;
};

struct Run {
    std::unique_ptr<SwapChains> chains;
    std::unique_ptr<OnDemandMiner> miner;
    LoopbackNetwork network;
    std::unique_ptr<BtcOrvSwapNode> maker;
    std::unique_ptr<BtcOrvSwapNode> taker;
    std::mutex mutex;
    Split bob;
    Split alice;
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
    run.maker->GetProcessor().SetFactoryMaker([&] { return std::make_shared<TimedFactory>(*run.miner, run.mutex, run.bob); });
    run.taker->GetProcessor().SetFactoryMaker(
        [&] { return std::make_shared<TimedFactory>(*run.miner, run.mutex, run.alice); });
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

    Split bobTotal;
    Split aliceTotal;
    std::vector<double> walls;
    int blocksTotal = 0;
    int index = 0;
    for (auto _ : state) {
        const std::string id = "bench-" + std::to_string(index++);
        {
            std::lock_guard lock(run.mutex);
            run.bob = Split();
            run.alice = Split();
        }
        const int blocksBefore = run.miner->Blocks();
        const auto trade = MakeBtcOrvTrade(id, *run.maker, *run.taker, kBtcAmount, kOrvAmount);
        const auto start = Clock::now();
        run.maker->GetProcessor().StartNewSwap(trade);
        run.taker->GetProcessor().StartNewSwap(trade);
        const bool finished = WaitForCondition(
            [&] {
                const auto a = run.maker->StoredSwap(id);
                const auto b = run.taker->StoredSwap(id);
                return a && b && a->IsSwapFinished() && b->IsSwapFinished() && !a->IsErrorMode() && !b->IsErrorMode();
            },
            std::chrono::seconds(300));
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (!finished) {
            state.SkipWithError("the swap did not finish with the exchange");
            return;
        }
        state.SetIterationTime(wall);
        std::lock_guard lock(run.mutex);
        const auto add = [](Split& total, const Split& one) {
            total.work += one.work;
            total.blocks += one.blocks;
            total.peer += one.peer;
            total.pauses += one.pauses;
            total.calls += one.calls;
        };
        add(bobTotal, run.bob);
        add(aliceTotal, run.alice);
        walls.push_back(wall);
        blocksTotal += run.miner->Blocks() - blocksBefore;
        std::printf("swap %s: %.2f s; Alice work %.2f blocks %.2f peer %.2f pauses %.2f (%d calls); "
                    "Bob work %.2f blocks %.2f peer %.2f pauses %.2f (%d calls); %d blocks\n",
                    id.c_str(), wall, run.alice.work, run.alice.blocks, run.alice.peer, run.alice.pauses,
                    run.alice.calls, run.bob.work, run.bob.blocks, run.bob.peer, run.bob.pauses, run.bob.calls,
                    run.miner->Blocks() - blocksBefore);
        for (const auto& [side, split] : {std::pair<const char*, const Split&>{"Alice", run.alice}, {"Bob", run.bob}}) {
            std::printf("  %s waited in:", side);
            for (const auto& [name, seconds] : split.idle) {
                std::printf(" %s %.2f;", name.c_str(), seconds);
            }
            std::printf("\n  %s worked in:", side);
            for (const auto& [name, seconds] : split.busy) {
                if (seconds >= 0.05) {
                    std::printf(" %s %.2f;", name.c_str(), seconds);
                }
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    // Shares of each side's accounted time (work plus the waits between its handler calls).
    for (const auto& [side, split] : {std::pair<const char*, const Split&>{"alice", aliceTotal}, {"bob", bobTotal}}) {
        const double total = split.work + split.blocks + split.peer + split.pauses;
        if (total <= 0) {
            continue;
        }
        state.counters[std::string(side) + "_work_%"] = 100 * split.work / total;
        state.counters[std::string(side) + "_blocks_%"] = 100 * split.blocks / total;
        state.counters[std::string(side) + "_peer_%"] = 100 * split.peer / total;
        state.counters[std::string(side) + "_pauses_%"] = 100 * split.pauses / total;
    }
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
