// One wallet of a BTC-like/Ethereum swap in a process of its own, so that a test can kill it
// (SIGKILL) at any moment and start it again on the same files. Its relay is a folder shared with
// the peer's process; its chains are the test's btcd and Orvelle chain behind the Electrum front
// and its geth node with the explorer stand-in.
//
// Usage: btc_eth_swap_wallet CONFIG (prepare|run)
//   prepare  opens the wallet and prints "ready {client, address, btc-address}": its client id,
//            its address on geth and a receive address of its bitcoin; then exits.
//   run      resumes the stored swap, or starts the configured trade; prints the swap's states
//            as SwapWalletProgram.h says and, at the stop, "result {...}" (the swap's chain facts,
//            how it ended and the wallet's bitcoin).
// Exit codes: 0 done, 2 no stored swap at the stop, 4 bad usage or configuration.

#include "BtcEthSwapNode.h"
#include "EthEthSwapNode.h"
#include "FolderRelayGateway.h"
#include "SwapWalletProgram.h"


#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using velkor::test::BtcEthSwapNode;

std::unique_ptr<BtcEthSwapNode> OpenNode(const nlohmann::json& config) {
    velkor::test::SwapRelay relay;
    relay.node = std::make_unique<velkor::test::FolderRelayGateway>(
        QString::fromStdString(config.at("relay-folder").get<std::string>()), config.at("address").get<std::string>());
    const nlohmann::json& chains = config.at("chains");
    const velkor::test::SwapChainEndpoints endpoints{chains.at("btc-url"), chains.at("btc-ca"), chains.at("orv-url"),
                                                     chains.at("orv-ca")};
    return std::make_unique<BtcEthSwapNode>(std::move(relay), config.at("phrase").get<std::vector<std::string>>(),
                                            endpoints, config.at("rpc-url").get<std::string>(),
                                            config.at("explorer-url").get<std::string>(),
                                            std::map<std::string, std::string>{}, config.at("settings"));
}

int Prepare(BtcEthSwapNode& node) {
    node.Start();
    const nlohmann::json ready = {{"client", node.GetClientUuid().toString(QUuid::WithBraces).toStdString()},
                                  {"address", node.EthAddress()},
                                  {"btc-address", node.ReceiveAddress(velkor::core::coins::CoinType::Bitcoin)}};
    velkor::test::PrintLine("ready " + ready.dump());
    return 0;
}

// What the test checks after the run: how the swap ended, its chain facts, and the wallet's
// bitcoin now (its ether the test reads from geth itself).
int Run(BtcEthSwapNode& node, const nlohmann::json& config) {
    return velkor::test::RunConfiguredSwap(
        node, config,
        [](BtcEthSwapNode& n, const nlohmann::json& trade) { return velkor::test::MakeEthTrade(n.GetWallet(), trade); },
        [&node](const velkor::core::swaps::coinswap::CoinSwap& swap) {
            nlohmann::json result = velkor::test::SwapOutcome(swap);
            result["btc"] = velkor::test::SettledBalance(node, velkor::core::coins::CoinType::Bitcoin);
            return result;
        });
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::test::WalletProgramMain(argc, argv, "btc_eth_swap_wallet", OpenNode, Prepare, Run);
}
