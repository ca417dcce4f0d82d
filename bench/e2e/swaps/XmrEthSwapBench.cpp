// Wall time of whole Monero/Ethereum swaps between two wallets with their real accounts: the XMR
// account on monerod in regtest (a block every second) through the monero-wallet-rpc processes
// each Wallet starts, the ETH account on a local geth node (which mines a block as soon as a
// transaction is pending) with its explorer stand-in and the shared swap contract's stand-in,
// joined by the relay stand-in: the maker's 2 XMR against the taker's 0.5 ETH. Each swap is timed
// from the match (both wallets handed the trade) to both records finished; every handler call of
// both machines is timed, and the time between calls is put down to what the machine waited for
// (blocks, the peer, its own pauses).
//
// Run inside scripts/offline.sh (it starts local nodes), from the build folder.

#include "HappySwapTime.h"
#include "TimedSwapFactory.h"
#include "XmrEthSwapNode.h"
#include "XmrSwapChains.h"

#include "chains/EthereumChain.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// Bob locks until this long after the start, as in the tests of the pair.
constexpr uint32_t kLockTime = 420;

void XmrAgainstEther(benchmark::State& state) {
    velkor::core::swaps::coinswap::SwapTimings timings;
    timings.resend_interval_ms = 2'000;
    timings.retry_pace_percent = 2;
    velkor::core::swaps::coinswap::SwapClock::SetTimings(timings);

    std::unique_ptr<EthereumChain> chain;
    QString contract;
    XmrSwapChains xmr;
    try {
        // The main network's chain id: the wallets run on the main network, where XMR in regtest lives.
        chain = std::make_unique<EthereumChain>(1);
        contract = chain->Deploy(chain->Accounts().at(0), "SharedSwap");
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    nlohmann::json settings = ShortXmrEthSwapSettings(3600 + kLockTime, 300, contract.toStdString());
    settings["swap-timings"]["fund-timeout-ms"] = uint64_t(kLockTime) * 1000;
    LoopbackNetwork network;
    std::mutex mutex;
    SwapTimeSplit bob;
    SwapTimeSplit alice;
    const auto open = [&](const char* address, int phrase, SwapTimeSplit& split) {
        auto node = std::make_unique<XmrEthSwapNode>(SwapRelay::Loopback(network, address), phrase,
                                                     chain->RpcUrl().toStdString(), chain->ExplorerUrl().toStdString(),
                                                     xmr.ServerEntry(), std::map<std::string, std::string>{},
                                                     settings);
        node->GetProcessor().SetFactoryMaker([&] { return std::make_shared<TimedSwapFactory>(mutex, split); });
        node->Start();
        return node;
    };
    auto maker = open("maker-node", 0, bob);
    auto taker = open("taker-node", 1, alice);
    try {
        // Enough XMR for every iteration's lock.
        xmr.Pay(maker->MoneroAddress(), 4);
        (void)taker->MoneroAddress();
        const auto funder = chain->Accounts().at(0);
        for (auto* node : {maker.get(), taker.get()}) {
            chain->WaitForReceipt(chain->Send(funder, QString::fromStdString(node->Address()), "20000000000000000000"));
        }
        if (!WaitForCondition([&] { return maker->MoneroBalance().first > 0; }, std::chrono::seconds(300))) {
            state.SkipWithError("the maker's XMR did not come");
            return;
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    xmr.StartMining(1000);

    SwapTimeSplit bobTotal;
    SwapTimeSplit aliceTotal;
    std::vector<double> walls;
    int index = 0;
    for (auto _ : state) {
        const std::string id = "bench-xmr-eth-" + std::to_string(index++);
        {
            std::lock_guard lock(mutex);
            bob = SwapTimeSplit();
            alice = SwapTimeSplit();
        }
        // The change of the last lock unlocks only after ten blocks.
        WaitForCondition([&] { return maker->MoneroBalance().first >= 3'000'000'000'000ULL; }, std::chrono::seconds(120));
        const auto made = MakeXmrEthTrade(id, *maker, *taker, "2", "ETH", "0.5");
        const auto took = velkor::bench::HappySwapTime(*maker, *taker, made, id, std::chrono::seconds(600));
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
    if (!walls.empty()) {
        std::sort(walls.begin(), walls.end());
        state.counters["wall_s_median"] = walls[walls.size() / 2];
        state.counters["wall_s_min"] = walls.front();
        state.counters["wall_s_max"] = walls.back();
    }
    xmr.StopMining();
    maker.reset();
    taker.reset();
    velkor::core::swaps::coinswap::SwapClock::SetTimings({});
}

BENCHMARK(XmrAgainstEther)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
