// Wall time of one whole XMR<->BTC swap between two wallets with their real accounts on the local
// chains (btcd in regtest behind our Electrum front, monerod in regtest through each wallet's own
// monero-wallet-rpc processes), joined by the relay stand-in, and where that time goes. BTC
// blocks are mined on demand, as soon as a side waits for a confirmation; Monero blocks come one
// a second, as the shared wallet's lock must have ten of them before it can be swept. Every
// handler call of both machines is timed, and the time between calls put down to what the
// machine waited for: blocks, the peer, or the handlers' own pauses. The Monero wallets' syncing
// (the view-only check of the lock, the sweep's wallet) is handler time of the Monero states.
//
// Run inside scripts/offline.sh (it starts local nodes), from the build folder.

#include "HappySwapTime.h"
#include "OnDemandMiner.h"
#include "SwapChains.h"
#include "TimedSwapFactory.h"
#include "XmrBtcSwapNode.h"
#include "XmrSwapChains.h"

#include "core/accounts/MoneroAccount.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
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

constexpr uint64_t kPiconero = 1'000'000'000'000;
constexpr int64_t kTradeSats = 100'000;

// The taker (Alice) pays 0.001 BTC for the maker's (Bob's) 1 XMR.
void BitcoinForMonero(benchmark::State& state) {
    velkor::core::swaps::coinswap::SwapTimings timings;
    timings.resend_interval_ms = 2'000;
    timings.retry_pace_percent = 5;
    velkor::core::swaps::coinswap::SwapClock::SetTimings(timings);

    std::unique_ptr<SwapChains> chains;
    std::unique_ptr<XmrSwapChains> monero;
    try {
        chains = std::make_unique<SwapChains>();
        monero = std::make_unique<XmrSwapChains>();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    OnDemandMiner miner(*chains);
    LoopbackNetwork network;
    std::mutex mutex;
    SwapTimeSplit bob;
    SwapTimeSplit alice;
    const SwapChainEndpoints btc = chains->Endpoints();
    const auto open = [&](const char* address, int phrase, SwapTimeSplit& split) {
        const XmrSwapChainEndpoints endpoints{CoinType::Bitcoin, btc.btc_url, btc.btc_ca, monero->ServerEntry()};
        auto node = std::make_unique<XmrBtcSwapNode>(SwapRelay::Loopback(network, address), phrase, endpoints,
                                                     ShortXmrSwapSettings(4));
        // A handler of a state that waits for confirmations asks the miner for a block.
        node->GetProcessor().SetFactoryMaker(
            [&] { return std::make_shared<TimedSwapFactory>(mutex, split, [&] { miner.Request(); }); });
        node->Start();
        return node;
    };
    auto maker = open("maker-node", 0, bob);
    auto taker = open("taker-node", 1, alice);
    const int64_t swaps = int64_t(state.max_iterations);
    chains->Pay(CoinType::Bitcoin, taker->BtcReceiveAddress(), 200'000 * swaps);
    // One coinbase (more than one XMR) to the maker for each swap, unlocked by the blocks after them.
    monero->Pay(maker->XmrAddress(), int(swaps));
    taker->XmrAddress();
    if (!WaitForCondition(
            [&] {
                return taker->BtcBalance() > 0 &&
                       static_cast<uint64_t>(Await(maker->Xmr().UpdateBalance(), 120000).confirmed) >= uint64_t(swaps) * kPiconero;
            },
            std::chrono::seconds(180))) {
        state.SkipWithError("the wallets never saw their coins");
        return;
    }
    monero->StartMining(1000);

    SwapTimeSplit bobTotal;
    SwapTimeSplit aliceTotal;
    int index = 0;
    for (auto _ : state) {
        const std::string id = "bench-xmr-btc-" + std::to_string(index++);
        {
            std::lock_guard lock(mutex);
            bob = SwapTimeSplit();
            alice = SwapTimeSplit();
        }
        const int blocksBefore = miner.Blocks();
        const auto trade = MakeXmrBtcTrade(id, *maker, *taker, "1", kTradeSats);
        const auto took = velkor::bench::HappySwapTime(*maker, *taker, trade, id, std::chrono::seconds(600));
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
    monero->StopMining();
    maker.reset();
    taker.reset();
    velkor::core::swaps::coinswap::SwapClock::SetTimings({});
}

BENCHMARK(BitcoinForMonero)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
