// One wallet of a Monero/BTC swap in a process of its own, so that a test can kill it (SIGKILL) at
// any moment and start it again on the same files. Its relay is a folder shared with the peer's
// process; its chains are the test's btcd behind the Electrum front and its regtest monerod,
// reached through the wallet's own monero-wallet-rpc processes on the ports of its "monero" entry.
//
// Usage: xmr_btc_swap_wallet CONFIG (prepare|run|shared)
//   prepare  opens the wallet and prints "ready {client, btc-address, xmr-address}": its client id
//            and a receive address of each of its accounts; then exits.
//   run      resumes the stored swap, or starts the configured trade; prints the swap's states
//            as SwapWalletProgram.h says and, at the stop, "result {...}" (the swap's chain facts,
//            how it ended, both balances: "btc-sats" and "xmr-atomic", the latter read once the
//            Monero wallet has caught up with the node, and "xmr-keys": the side's share of the
//            shared spend key, the shared view key and both shared public keys, once agreed).
//   shared   reads the address of the configuration's "shared" keys {address, view, spend} from
//            the chain through a wallet of those keys in the wallet's own swaps' wallet-rpc and
//            prints "shared {received, unspent}": what that address ever received and what of it
//            is not spent, in atomic units.
// Exit codes: 0 done, 2 no stored swap at the stop, 3 the shared address could not be read, 4 bad
// usage or configuration.

#include "FolderRelayGateway.h"
#include "SwapWalletProgram.h"
#include "XmrBtcSwapNode.h"

#include "chains/SpinUntil.h"
#include "core/accounts/MoneroAccount.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWallet.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/swaps/coinswap/DataPart.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The wait the program gives its own wallet-rpc: making and opening wallets costs it a fresh
// RSA key each, minutes on a loaded machine.
static constexpr int64_t kWalletCallMs = velkor::core::monero::MoneroWalletRpcServer::kCallWaitMs;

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
            // A wallet process started again answers from the wallet's last stored state, or
            // from none, until it has read the chain up to the node's tip.
            velkor::test::SpinUntil(
                [&] {
                    return velkor::test::Await(std::async(std::launch::async, [&] { return node.Xmr().IsSynced(); }),
                                               30000);
                },
                120000);
            result["xmr-atomic"] = node.XmrBalance();
            const std::string own = swap.GetRole() == velkor::core::swaps::coinswap::Role::Alice ? "alice" : "bob";
            const nlohmann::json talk = swap.GetCommunication().data.value(own, nlohmann::json::object());
            nlohmann::json keys = nlohmann::json::object();
            for (const char* key : {"xmr-prv-spend-key", "comm-xmr-prv-view-key", "comm-xmr-pub-spend-key",
                                    "comm-xmr-pub-view-key"}) {
                if (talk.contains(key) && talk[key].is_string()) {
                    keys[key] = talk[key];
                }
            }
            result["xmr-keys"] = keys;
            return result;
        });
}

// What the shared address of the configured keys received and kept, read from the chain by a
// wallet of its whole key made from the chain's start.
int ReadShared(XmrBtcSwapNode& node, const nlohmann::json& config) {
    using velkor::core::monero::MoneroWallet;
    velkor::core::monero::MoneroWalletRpcServer::KillRunningProcesses();
    velkor::core::monero::MoneroObserver* observer = node.GetWallet().GetMoneroSwapsObserver();
    observer->Start();
    const nlohmann::json& shared = config.at("shared");
    const std::string name = "5a4e0c1e-28ae-4d2a-9f15-88095cf4f3c1";
    const std::string password = "judge";
    const auto read = [&] {
        MoneroWallet wallet(node.GetWallet().GetWalletId(), observer, 2);
        if (!wallet.RestoreFromKeys(name, password, shared.at("address"), shared.at("view"), shared.at("spend"), 0, kWalletCallMs)
                 .get() ||
            !wallet.Open(name, password, kWalletCallMs).get() || !wallet.RefreshWallet(0, kWalletCallMs).get()) {
            throw std::runtime_error("cannot read the shared address");
        }
        uint64_t received = 0;
        uint64_t unspent = 0;
        for (const nlohmann::json& coin : wallet.GetIncomingTransfers(120000).get()) {
            received += coin.at("amount").get<uint64_t>();
            unspent += coin.at("spent").get<bool>() ? 0 : coin.at("amount").get<uint64_t>();
        }
        return nlohmann::json{{"received", received}, {"unspent", unspent}};
    };
    nlohmann::json coins;
    // The process answers a moment after its start.
    velkor::test::SpinUntil(
        [&] {
            try {
                coins = velkor::test::Await(std::async(std::launch::async, read), 600000);
                return true;
            } catch (const std::exception& error) {
                std::fprintf(stderr, "shared: %s\n", error.what());
                return false;
            }
        },
        600000);
    if (coins.is_null()) {
        return 3;
    }
    velkor::test::PrintLine("shared " + coins.dump());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::test::WalletProgramMain(
        argc, argv, "xmr_btc_swap_wallet", [](const nlohmann::json& config, const std::string& mode) {
            auto node = OpenNode(config);
            if (mode == "prepare") {
                return Prepare(*node);
            }
            if (mode == "run") {
                return Run(*node, config);
            }
            if (mode == "shared") {
                return ReadShared(*node, config);
            }
            return 4;
        });
}
