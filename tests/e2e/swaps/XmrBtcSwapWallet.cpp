// One wallet of a Monero/BTC swap in a process of its own, so that a test can kill it (SIGKILL) at
// any moment and start it again on the same files. Its relay is a folder shared with the peer's
// process; its chains are the test's btcd behind the Electrum front and its regtest monerod,
// reached through the wallet's own monero-wallet-rpc processes on the ports of its "monero" entry.
//
// Usage: xmr_btc_swap_wallet CONFIG (prepare|run)
//   prepare  opens the wallet and prints "ready {client, btc-address, xmr-address}": its client id
//            and a receive address of each of its accounts; then exits.
//   run      resumes the stored swap, or starts the configured trade; prints the swap's states
//            as SwapWalletProgram.h says and, at the stop, "result {...}" (the swap's chain facts,
//            how it ended and both balances: "btc-sats" and "xmr-atomic").
// Exit codes: 0 done, 2 no stored swap at the stop, 4 bad usage or configuration.

#include "FolderRelayGateway.h"
#include "SwapWalletProgram.h"
#include "XmrBtcSwapNode.h"

#include "chains/SpinUntil.h"
#include "core/accounts/MoneroAccount.h"
#include "core/monero/MoneroWalletRpcServer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using velkor::test::XmrBtcSwapNode;

constexpr uint64_t kPiconero = 1'000'000'000'000;

std::unique_ptr<XmrBtcSwapNode> OpenNode(const nlohmann::json& config) {
    velkor::test::SwapRelay relay;
    relay.node = std::make_unique<velkor::test::FolderRelayGateway>(
        QString::fromStdString(config.at("relay-folder").get<std::string>()), config.at("address").get<std::string>());
    const velkor::test::XmrSwapChainEndpoints endpoints{velkor::core::coins::CoinType::Bitcoin, config.at("btc-url"),
                                                        config.at("btc-ca"), config.at("monero")};
    return std::make_unique<XmrBtcSwapNode>(std::move(relay), config.at("phrase").get<std::vector<std::string>>(),
                                            endpoints, config.at("settings"));
}

// As the program does before its services start: a wallet killed before left its
// monero-wallet-rpc processes holding their ports with the credentials of that start.
void StartNode(XmrBtcSwapNode& node) {
    velkor::core::monero::MoneroWalletRpcServer::KillRunningProcesses();
    node.Start();
}

int Prepare(XmrBtcSwapNode& node) {
    StartNode(node);
    const nlohmann::json ready = {{"client", node.GetClientUuid().toString(QUuid::WithBraces).toStdString()},
                                  {"btc-address", node.BtcReceiveAddress()},
                                  {"xmr-address", node.XmrAddress()}};
    velkor::test::PrintLine("ready " + ready.dump());
    return 0;
}

int Run(XmrBtcSwapNode& node, const nlohmann::json& config) {
    const std::string id = config.at("trade").at("id");
    const auto stored = node.StoredSwap(id);
    StartNode(node);
    if (!stored) {
        // A trade is made only with the coins to pay it in view, as the user makes it: the maker's
        // Monero, paid just before, must be in his wallet before the swap checks his balance.
        const bool maker = config.at("role") == "maker";
        velkor::test::SpinUntil(
            [&] {
                // An account still connecting answers with an error: asked again.
                try {
                    return maker ? static_cast<uint64_t>(velkor::test::Await(node.Xmr().UpdateBalance(), 120000).confirmed) >=
                                       2 * kPiconero
                                 : node.BtcBalance() >= config.at("trade").at("btc-sats").get<int64_t>();
                } catch (...) {
                    // Whatever the read fails with, it is made again.
                    return false;
                }
            },
            180000);
        node.GetProcessor().StartNewSwap(velkor::test::MakeXmrBtcTrade(node, config.at("trade")));
    }
    return velkor::test::ReportSwapUntilStop(
        QString::fromStdString(config.at("stop-file").get<std::string>()), stored, [&] { return node.StoredSwap(id); },
        [&](const velkor::core::swaps::coinswap::CoinSwap& swap) {
            nlohmann::json result = velkor::test::SwapOutcome(swap);
            // Right after a start the BTC-like account may not have read its history yet and
            // shows nothing; the taker, who never pays all she has, is read until it shows.
            int64_t sats = 0;
            velkor::test::SpinUntil(
                [&] {
                    try {
                        sats = node.BtcBalance();
                    } catch (...) {
                        sats = 0;
                    }
                    return sats > 0 || config.at("role") == "maker";
                },
                60000);
            result["btc-sats"] = sats;
            result["xmr-atomic"] = node.XmrBalance();
            return result;
        });
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::test::WalletProgramMain(argc, argv, "xmr_btc_swap_wallet", OpenNode, Prepare, Run);
}
