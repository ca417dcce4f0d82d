// Wall time of whole Ethereum/Ethereum swaps between two wallets with their real accounts on a
// local geth node (which mines a block as soon as a transaction is pending) and its explorer
// stand-in, joined by the relay stand-in: the maker's ether against the taker's token, and a
// token against another token. Each swap is timed from the match (both wallets handed the trade)
// to both records finished; every handler call of both machines is timed, and the time between
// calls is put down to what the machine waited for (blocks, the peer, its own pauses).
//
// Run inside scripts/offline.sh (it starts a local node), from the build folder.

#include "EthEthSwapNode.h"
#include "HappySwapTime.h"
#include "TimedSwapFactory.h"

#include "chains/EthereumChain.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using velkor::bench::AddShareCounters;
using velkor::bench::SwapTimeSplit;
using velkor::bench::TimedSwapFactory;
using namespace velkor::test;

constexpr quint64 kStartTokens = 1'000'000'000;  // 1000 units of a 6-decimal token

// One trade: the maker sells `alpha` of `alphaCode` for `beta` of `betaCode`.
struct Trade {
    const char* alphaCode;
    const char* alpha;
    const char* betaCode;
    const char* beta;
};

// Median, spread and extremes of the swaps' wall times, as counters and one line.
void ReportWalls(benchmark::State& state, std::vector<double> walls) {
    if (walls.empty()) {
        return;
    }
    std::sort(walls.begin(), walls.end());
    const size_t n = walls.size();
    const double median = n % 2 == 1 ? walls[n / 2] : (walls[n / 2 - 1] + walls[n / 2]) / 2;
    double mean = 0;
    for (double wall : walls) {
        mean += wall / double(n);
    }
    double square = 0;
    for (double wall : walls) {
        square += (wall - mean) * (wall - mean);
    }
    const double sd = n > 1 ? std::sqrt(square / double(n - 1)) : 0;
    state.counters["wall_s_median"] = median;
    state.counters["wall_s_sd"] = sd;
    state.counters["wall_s_min"] = walls.front();
    state.counters["wall_s_max"] = walls.back();
    std::printf("%zu swaps: median %.2f s, sd %.2f s, min %.2f s, max %.2f s\n", n, median, sd, walls.front(),
                walls.back());
}

void HappySwaps(benchmark::State& state, const Trade& trade) {
    velkor::core::swaps::coinswap::SwapTimings timings;
    timings.resend_interval_ms = 2'000;
    timings.retry_pace_percent = 5;
    velkor::core::swaps::coinswap::SwapClock::SetTimings(timings);
    const nlohmann::json settings = ShortEthSwapSettings(300, 90, 120);

    std::unique_ptr<EthereumChain> chain;
    std::map<std::string, QString> tokens;
    try {
        chain = std::make_unique<EthereumChain>();
        for (const char* code : {"USDT", "USDC"}) {
            tokens[code] = chain->DeployToken(chain->Accounts().at(0), 100 * kStartTokens);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    std::map<std::string, std::string> tokenAddresses;
    for (const auto& [code, address] : tokens) {
        tokenAddresses[code] = address.toStdString();
    }
    LoopbackNetwork network;
    std::mutex mutex;
    SwapTimeSplit bob;
    SwapTimeSplit alice;
    const auto open = [&](const char* address, int phrase, SwapTimeSplit& split) {
        auto node = std::make_unique<EthEthSwapNode>(SwapRelay::Loopback(network, address), phrase,
                                                     chain->RpcUrl().toStdString(), chain->ExplorerUrl().toStdString(),
                                                     tokenAddresses, settings);
        node->GetProcessor().SetFactoryMaker([&] { return std::make_shared<TimedSwapFactory>(mutex, split); });
        node->Start();
        return node;
    };
    auto maker = open("maker-node", 0, bob);
    auto taker = open("taker-node", 1, alice);
    try {
        const auto funder = chain->Accounts().at(0);
        for (auto* node : {maker.get(), taker.get()}) {
            chain->WaitForReceipt(chain->Send(funder, QString::fromStdString(node->Address()), "20000000000000000000"));
        }
        for (const auto& [node, code] : {std::pair{maker.get(), trade.alphaCode}, {taker.get(), trade.betaCode}}) {
            if (tokens.count(code) != 0) {
                chain->TransferTokens(funder, tokens[code], QString::fromStdString(node->Address()), kStartTokens);
            }
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }

    SwapTimeSplit bobTotal;
    SwapTimeSplit aliceTotal;
    std::vector<double> walls;
    int index = 0;
    for (auto _ : state) {
        const std::string id = std::string("bench-") + trade.alphaCode + "-" + trade.betaCode + "-" +
                               std::to_string(index++);
        {
            std::lock_guard lock(mutex);
            bob = SwapTimeSplit();
            alice = SwapTimeSplit();
        }
        const auto made = MakeEthTrade(id, *maker, *taker, trade.alphaCode, trade.alpha, trade.betaCode, trade.beta);
        const auto took = velkor::bench::HappySwapTime(*maker, *taker, made, id, std::chrono::seconds(300));
        if (!took) {
            state.SkipWithError("the swap did not finish with the exchange");
            return;
        }
        const double wall = *took;
        state.SetIterationTime(wall);
        std::lock_guard lock(mutex);
        bobTotal.Add(bob);
        aliceTotal.Add(alice);
        walls.push_back(wall);
        std::printf("swap %s: %.2f s; Alice work %.2f blocks %.2f peer %.2f pauses %.2f (%d calls); "
                    "Bob work %.2f blocks %.2f peer %.2f pauses %.2f (%d calls)\n",
                    id.c_str(), wall, alice.work, alice.blocks, alice.peer, alice.pauses, alice.calls, bob.work,
                    bob.blocks, bob.peer, bob.pauses, bob.calls);
        alice.PrintStates("Alice");
        bob.PrintStates("Bob");
        std::fflush(stdout);
    }
    AddShareCounters(state, aliceTotal, bobTotal);
    ReportWalls(state, walls);
    maker.reset();
    taker.reset();
    velkor::core::swaps::coinswap::SwapClock::SetTimings({});
}

// The maker's 0.5 ETH for the taker's 100 USDT.
void EtherAgainstAToken(benchmark::State& state) {
    HappySwaps(state, {"ETH", "0.5", "USDT", "100"});
}

// The trade page's USDC/USDT pair: the maker's 50 USDC for the taker's 49 USDT.
void TokenAgainstToken(benchmark::State& state) {
    HappySwaps(state, {"USDC", "50", "USDT", "49"});
}

BENCHMARK(EtherAgainstAToken)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(5);
BENCHMARK(TokenAgainstToken)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(5);

}  // namespace
