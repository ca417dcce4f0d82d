// Wall time of one whole BTC<->ETH swap between two wallets with their real accounts on the local
// chains (btcd in regtest behind our Electrum front, geth in dev mode), joined by the relay
// stand-in, and where that time goes. BTC-like blocks are mined on demand, as soon as a side
// waits for a confirmation; geth makes a block as soon as a transaction is pending. Every handler
// call of both machines is timed, and the time between calls put down to what the machine waited
// for: blocks, the peer, or the handlers' own pauses.
//
// Run inside scripts/offline.sh (it starts local nodes), from the build folder.

#include "BtcEthSwapNode.h"
#include "OnDemandMiner.h"
#include "SwapBenchLoop.h"
#include "SwapChains.h"

#include "chains/EthereumChain.h"
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace {

using velkor::bench::OnDemandMiner;
using velkor::bench::SwapBenchLoop;
using velkor::core::coins::CoinType;
using namespace velkor::test;

// The taker (Alice) pays 0.01 BTC for the maker's (Bob's) 0.5 ETH.
void BitcoinForEther(benchmark::State& state) {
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
    SwapBenchLoop loop(5, &miner);
    LoopbackNetwork network;
    const auto open = [&](const char* address, int phrase) {
        auto node = std::make_unique<BtcEthSwapNode>(SwapRelay::Loopback(network, address), phrase, chains->Endpoints(),
                                                     geth->RpcUrl().toStdString(), geth->ExplorerUrl().toStdString(),
                                                     std::map<std::string, std::string>{}, settings);
        loop.Start(*node, phrase == 0);
        return node;
    };
    auto maker = open("maker-node", 0);
    auto taker = open("taker-node", 1);
    const auto funder = geth->Accounts().at(0);
    for (auto* node : {maker.get(), taker.get()}) {
        geth->WaitForReceipt(geth->Send(funder, QString::fromStdString(node->EthAddress()), "20000000000000000000"));
    }
    chains->Pay(CoinType::Bitcoin, taker->ReceiveAddress(CoinType::Bitcoin), 1'100'000 * int64_t(state.max_iterations));
    if (!WaitForCondition([&] { return taker->Balance(CoinType::Bitcoin) > 0; }, std::chrono::seconds(60))) {
        state.SkipWithError("the taker never saw its coins");
        return;
    }

    loop.Run(state, *maker, *taker, "bench-btc-eth-", std::chrono::seconds(300), [&](const std::string& id) {
        return MakeBtcEthTrade(id, *maker, *taker, "ETH", "0.5", "BTC", "0.01");
    });
    maker.reset();
    taker.reset();
}

BENCHMARK(BitcoinForEther)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(5);

}  // namespace
