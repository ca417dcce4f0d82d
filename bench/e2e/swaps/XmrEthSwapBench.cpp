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

#include "SwapBenchLoop.h"
#include "XmrEthSwapNode.h"
#include "XmrSwapChains.h"

#include "chains/EthereumChain.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace {

using velkor::bench::SwapBenchLoop;
using namespace velkor::test;

// Bob locks until this long after the start, as in the tests of the pair.
constexpr uint32_t kLockTime = 420;

void XmrAgainstEther(benchmark::State& state) {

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
    SwapBenchLoop loop(2);
    LoopbackNetwork network;
    const auto open = [&](const char* address, int phrase) {
        auto node = std::make_unique<XmrEthSwapNode>(SwapRelay::Loopback(network, address), phrase,
                                                     chain->RpcUrl().toStdString(), chain->ExplorerUrl().toStdString(),
                                                     xmr.ServerEntry(), std::map<std::string, std::string>{},
                                                     settings);
        loop.Start(*node, phrase == 0);
        return node;
    };
    auto maker = open("maker-node", 0);
    auto taker = open("taker-node", 1);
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

    loop.Run(state, *maker, *taker, "bench-xmr-eth-", std::chrono::seconds(600), [&](const std::string& id) {
        // The change of the last lock unlocks only after ten blocks.
        WaitForCondition([&] { return maker->MoneroBalance().first >= 3'000'000'000'000ULL; }, std::chrono::seconds(120));
        return MakeXmrEthTrade(id, *maker, *taker, "2", "ETH", "0.5");
    });
    xmr.StopMining();
    maker.reset();
    taker.reset();
}

BENCHMARK(XmrAgainstEther)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
