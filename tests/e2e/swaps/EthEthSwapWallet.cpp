// One wallet of an Ethereum/Ethereum swap in a process of its own, so that a test can kill it
// (SIGKILL) at any moment and start it again on the same files. Its relay is a folder shared with
// the peer's process; its chain is the test's geth node and explorer stand-in.
//
// Usage: eth_eth_swap_wallet CONFIG (prepare|run)
//   prepare  opens the wallet and prints "ready {client, address}": its client id and its
//            address on the chain; then exits.
//   run      resumes the stored swap, or starts the configured trade; prints the swap's states
//            as SwapWalletProgram.h says and, at the stop, "result {...}" (the swap's chain facts
//            and how it ended).
// Exit codes: 0 done, 2 no stored swap at the stop, 4 bad usage or configuration.

#include "EthEthSwapNode.h"
#include "FolderRelayGateway.h"
#include "SwapWalletProgram.h"


#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using velkor::test::EthEthSwapNode;

std::unique_ptr<EthEthSwapNode> OpenNode(const nlohmann::json& config) {
    velkor::test::SwapRelay relay;
    relay.node = std::make_unique<velkor::test::FolderRelayGateway>(
        QString::fromStdString(config.at("relay-folder").get<std::string>()), config.at("address").get<std::string>());
    return std::make_unique<EthEthSwapNode>(std::move(relay), config.at("phrase").get<std::vector<std::string>>(),
                                            config.at("rpc-url").get<std::string>(),
                                            config.at("explorer-url").get<std::string>(),
                                            config.at("tokens").get<std::map<std::string, std::string>>(),
                                            config.at("settings"));
}

int Prepare(EthEthSwapNode& node) {
    node.Start();
    const nlohmann::json ready = {{"client", node.GetClientUuid().toString(QUuid::WithBraces).toStdString()},
                                  {"address", node.Address()}};
    velkor::test::PrintLine("ready " + ready.dump());
    return 0;
}

int Run(EthEthSwapNode& node, const nlohmann::json& config) {
    return velkor::test::RunConfiguredSwap(
        node, config, [](EthEthSwapNode& n, const nlohmann::json& trade) { return velkor::test::MakeEthTrade(n.GetWallet(), trade); });
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::test::WalletProgramMain(argc, argv, "eth_eth_swap_wallet", OpenNode, Prepare, Run);
}
