// Wall time of one whole BTC<->ETH swap between two wallets with their real accounts on the local
// chains (btcd in regtest behind our Electrum front, geth in dev mode), joined by the relay
// stand-in, and where that time goes. BTC-like blocks are mined on demand, as soon as a side
// waits for a confirmation; geth makes a block as soon as a transaction is pending. Every handler
// call of both machines is timed, and the time between calls put down to what the machine waited
// for: blocks, the peer, or the handlers' own pauses.
//
// Run inside scripts/offline.sh (it starts local nodes), from the build folder.

#include "BtcEthSwapNode.h"
#include "HappySwapTime.h"
#include "OnDemandMiner.h"
#include "SwapChains.h"
#include "TimedSwapFactory.h"

#include "chains/EthereumChain.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

using velkor::bench::AddShareCounters;
using velkor::bench::OnDemandMiner;
using velkor::bench::SwapTimeSplit;
using velkor::bench::TimedSwapFactory;
using velkor::core::coins::CoinType;
using namespace velkor::test;

// The taker (Alice) pays 0.01 BTC for the maker's (Bob's) 0.5 ETH.
void BitcoinForEther(benchmark::State& state) {
    velkor::core::swaps::coinswap::SwapTimings timings;
    timings.resend_interval_ms = 2'000;
    timings.retry_pace_percent = 5;
    velkor::core::swaps::coinswap::SwapClock::SetTimings(timings);
    const nlohmann::json settings = ShortBtcEthSwapSettings(300, 90, 120);

    std::unique_ptr<SwapChains> chains;
    std::unique_ptr<EthereumChain> geth;
    try {
        chains = std::make_unique<SwapChains>();
        geth = std::make_unique<EthereumChain>();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    OnDemandMiner miner(*chains);
    LoopbackNetwork network;
    std::mutex mutex;
    SwapTimeSplit bob;
    SwapTimeSplit alice;
    const auto open = [&](const char* address, int phrase, SwapTimeSplit& split) {
        auto node = std::make_unique<BtcEthSwapNode>(SwapRelay::Loopback(network, address), phrase, chains->Endpoints(),
                                                     geth->RpcUrl().toStdString(), geth->ExplorerUrl().toStdString(),
                                                     std::map<std::string, std::string>{}, settings);
        // A handler of a state that waits for confirmations asks the miner for a block.
        node->GetProcessor().SetFactoryMaker(
            [&] { return std::make_shared<TimedSwapFactory>(mutex, split, [&] { miner.Request(); }); });
        node->Start();
        return node;
    };
    auto maker = open("maker-node", 0, bob);
    auto taker = open("taker-node", 1, alice);
    const auto funder = geth->Accounts().at(0);
    for (auto* node : {maker.get(), taker.get()}) {
        geth->WaitForReceipt(geth->Send(funder, QString::fromStdString(node->EthAddress()), "20000000000000000000"));
    }
    chains->Pay(CoinType::Bitcoin, taker->ReceiveAddress(CoinType::Bitcoin), 1'100'000 * int64_t(state.max_iterations));
    if (!WaitForCondition([&] { return taker->Balance(CoinType::Bitcoin) > 0; }, std::chrono::seconds(60))) {
        state.SkipWithError("the taker never saw its coins");
        return;
    }

    SwapTimeSplit bobTotal;
    SwapTimeSplit aliceTotal;
    int index = 0;
    for (auto _ : state) {
        const std::string id = "bench-btc-eth-" + std::to_string(index++);
        {
            std::lock_guard lock(mutex);
            bob = SwapTimeSplit();
            alice = SwapTimeSplit();
        }
        const int blocksBefore = miner.Blocks();
        const auto trade = MakeBtcEthTrade(id, *maker, *taker, "ETH", "0.5", "BTC", "0.01");
        const auto took = velkor::bench::HappySwapTime(*maker, *taker, trade, id, std::chrono::seconds(300));
        if (!took) {
            state.SkipWithError("the swap did not finish with the exchange");
            return;
        }
        state.SetIterationTime(*took);
        std::lock_guard lock(mutex);
        bobTotal.Add(bob);
        aliceTotal.Add(alice);
        std::printf("swap %s: %.2f s, %d BTC blocks\n", id.c_str(), *took, miner.Blocks() - blocksBefore);
        alice.PrintStates("Alice");
        bob.PrintStates("Bob");
        std::fflush(stdout);
    }
    AddShareCounters(state, aliceTotal, bobTotal);
    maker.reset();
    taker.reset();
    velkor::core::swaps::coinswap::SwapClock::SetTimings({});
}

BENCHMARK(BitcoinForEther)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(5);

}  // namespace
