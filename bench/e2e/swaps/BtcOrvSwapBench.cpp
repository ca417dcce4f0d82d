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
#include "SwapBenchLoop.h"
#include "SwapChains.h"

#include "support/SwapTestNode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using velkor::core::coins::CoinType;
using namespace velkor::test;
using velkor::bench::OnDemandMiner;
using velkor::bench::SwapBenchLoop;

constexpr int64_t kBtcAmount = 1'000'000;
constexpr int64_t kOrvAmount = 50'000'000;

void HappyPathSwap(benchmark::State& state) {
    const nlohmann::json settings = ShortSwapSettings(200, 50, 100, 20);

    SwapChains chains;
    OnDemandMiner miner(chains);
    SwapBenchLoop loop(5, &miner);
    LoopbackNetwork network;
    const auto open = [&](const char* address, int phrase) {
        auto node = std::make_unique<BtcOrvSwapNode>(SwapRelay::Loopback(network, address), phrase, chains.Endpoints(),
                                                     settings);
        loop.Start(*node, phrase == 0);
        return node;
    };
    auto maker = open("maker-node", 0);
    auto taker = open("taker-node", 1);
    const int swaps = int(state.max_iterations);
    chains.Pay(CoinType::Bitcoin, maker->ReceiveAddress(CoinType::Bitcoin), (kBtcAmount + 100'000) * swaps);
    chains.Pay(CoinType::Orvelle, taker->ReceiveAddress(CoinType::Orvelle), (kOrvAmount + 100'000) * swaps);
    if (!WaitForCondition([&] { return maker->Balance(CoinType::Bitcoin) > 0 && taker->Balance(CoinType::Orvelle) > 0; },
                          std::chrono::seconds(60))) {
        state.SkipWithError("the wallets never saw their coins");
        return;
    }

    loop.Run(state, *maker, *taker, "bench-", std::chrono::seconds(300),
             [&](const std::string& id) { return MakeBtcOrvTrade(id, *maker, *taker, kBtcAmount, kOrvAmount); });
}

BENCHMARK(HappyPathSwap)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(5);

}  // namespace
