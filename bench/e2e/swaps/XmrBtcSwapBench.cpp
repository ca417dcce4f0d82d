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

#include "OnDemandMiner.h"
#include "SwapBenchLoop.h"
#include "SwapChains.h"
#include "XmrBtcSwapNode.h"
#include "XmrSwapChains.h"

#include "core/accounts/MoneroAccount.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using velkor::bench::OnDemandMiner;
using velkor::bench::SwapBenchLoop;
using velkor::core::coins::CoinType;
using namespace velkor::test;

constexpr uint64_t kPiconero = 1'000'000'000'000;
constexpr int64_t kTradeSats = 100'000;

// The taker (Alice) pays 0.001 BTC for the maker's (Bob's) 1 XMR.
void BitcoinForMonero(benchmark::State& state) {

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
    SwapBenchLoop loop(5, &miner);
    LoopbackNetwork network;
    const SwapChainEndpoints btc = chains->Endpoints();
    const auto open = [&](const char* address, int phrase) {
        const XmrSwapChainEndpoints endpoints{CoinType::Bitcoin, btc.btc_url, btc.btc_ca, monero->ServerEntry()};
        auto node = std::make_unique<XmrBtcSwapNode>(SwapRelay::Loopback(network, address), phrase, endpoints,
                                                     ShortXmrSwapSettings(4));
        loop.Start(*node, phrase == 0);
        return node;
    };
    auto maker = open("maker-node", 0);
    auto taker = open("taker-node", 1);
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

    loop.Run(state, *maker, *taker, "bench-xmr-btc-", std::chrono::seconds(600),
             [&](const std::string& id) { return MakeXmrBtcTrade(id, *maker, *taker, "1", kTradeSats); });
    monero->StopMining();
    maker.reset();
    taker.reset();
}

BENCHMARK(BitcoinForMonero)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
