// Wall time of whole Ethereum/Ethereum swaps between two wallets with their real accounts on a
// local geth node (which mines a block as soon as a transaction is pending) and its explorer
// stand-in, joined by the relay stand-in: the maker's ether against the taker's token, and a
// token against another token. Each swap is timed from the match (both wallets handed the trade)
// to both records finished; every handler call of both machines is timed, and the time between
// calls is put down to what the machine waited for (blocks, the peer, its own pauses).
//
// Run inside scripts/offline.sh (it starts a local node), from the build folder.

#include "EthEthSwapNode.h"
#include "SwapBenchLoop.h"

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

constexpr quint64 kStartTokens = 1'000'000'000;  // 1000 units of a 6-decimal token

// One trade: the maker sells `alpha` of `alphaCode` for `beta` of `betaCode`.
struct Trade {
    const char* alphaCode;
    const char* alpha;
    const char* betaCode;
    const char* beta;
};

void HappySwaps(benchmark::State& state, const Trade& trade) {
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
    SwapBenchLoop loop(5);
    LoopbackNetwork network;
    const auto open = [&](const char* address, int phrase) {
        auto node = std::make_unique<EthEthSwapNode>(SwapRelay::Loopback(network, address), phrase,
                                                     chain->RpcUrl().toStdString(), chain->ExplorerUrl().toStdString(),
                                                     tokenAddresses, settings);
        loop.Start(*node, phrase == 0);
        return node;
    };
    auto maker = open("maker-node", 0);
    auto taker = open("taker-node", 1);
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

    const std::string prefix = std::string("bench-") + trade.alphaCode + "-" + trade.betaCode + "-";
    loop.Run(state, *maker, *taker, prefix, std::chrono::seconds(300), [&](const std::string& id) {
        return MakeEthTrade(id, *maker, *taker, trade.alphaCode, trade.alpha, trade.betaCode, trade.beta);
    });
    maker.reset();
    taker.reset();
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
