// One wallet of a Monero/Ethereum swap in a process of its own, so that a test can kill it
// (SIGKILL) at any moment and start it again on the same files. Its relay is a folder shared with
// the peer's process; its chains are the test's monerod in regtest (through the two
// monero-wallet-rpc processes the Wallet starts, which a restart ends by their pid file) and its
// geth node with the explorer stand-in and the shared swap contract's stand-in.
//
// Usage: xmr_eth_swap_wallet CONFIG (prepare|run)
//   prepare  opens the wallet and prints "ready {client, address, xmr-address}": its client id,
//            its address on geth and its main Monero address; then exits.
//   run      resumes the stored swap, or starts the configured trade once the wallet sees its
//            XMR, noting the XMR it held before (in "xmr-start" beside the stop file); prints the
//            swap's states as SwapWalletProgram.h says and, at the stop, "result {...}" (the
//            swap's chain facts and how it ended, with "xmr-start" and "xmr-end": the wallet's XMR
//            in piconero before the swap and at the stop).
// Exit codes: 0 done, 2 no stored swap at the stop, 3 no XMR seen before the start, 4 bad usage or
// configuration.

#include "EthEthSwapNode.h"
#include "FolderRelayGateway.h"
#include "SwapWalletProgram.h"
#include "XmrEthSwapNode.h"

#include "core/monero/MoneroWalletRpcServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using velkor::test::XmrEthSwapNode;

std::unique_ptr<XmrEthSwapNode> OpenNode(const nlohmann::json& config) {
    velkor::test::SwapRelay relay;
    relay.node = std::make_unique<velkor::test::FolderRelayGateway>(
        QString::fromStdString(config.at("relay-folder").get<std::string>()), config.at("address").get<std::string>());
    return std::make_unique<XmrEthSwapNode>(std::move(relay), config.at("phrase").get<std::vector<std::string>>(),
                                            config.at("rpc-url").get<std::string>(),
                                            config.at("explorer-url").get<std::string>(), config.at("monero"),
                                            std::map<std::string, std::string>{}, config.at("settings"));
}

// Starts the node as the program's Wallet starts its services: the wallet-rpc processes a killed
// start left behind hold the ports and the wallet files, so they are ended first.
void StartNode(XmrEthSwapNode& node) {
    velkor::core::monero::MoneroWalletRpcServer::KillRunningProcesses();
    node.Start();
}

int Prepare(XmrEthSwapNode& node) {
    StartNode(node);
    const nlohmann::json ready = {{"client", node.GetClientUuid().toString(QUuid::WithBraces).toStdString()},
                                  {"address", node.Address()},
                                  {"xmr-address", node.MoneroAddress()}};
    velkor::test::PrintLine("ready " + ready.dump());
    return 0;
}

// The wallet's XMR (unlocked and the rest) as its wallet-rpc reports it within `timeoutMs`; none
// while the wallet-rpc does not answer.
std::optional<uint64_t> TotalXmr(XmrEthSwapNode& node, int timeoutMs) {
    try {
        const auto [unlocked, rest] = node.MoneroBalance(timeoutMs);
        return unlocked + rest;
    } catch (...) {
        return std::nullopt;
    }
}

// The wallet's XMR once two reads a second apart agree (its wallet-rpc may still be taking in
// the last blocks), or the last read after a minute (0 when none answered). Reads that fail count
// against that minute: each waits up to the time left, so a wallet that never gets its balance
// again cannot hold the program's stop for hours.
uint64_t SettledXmr(XmrEthSwapNode& node) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::minutes(1);
    const auto left = [&] {
        return int(std::max<int64_t>(
            1, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    };
    std::optional<uint64_t> last = TotalXmr(node, left());
    while (Clock::now() < deadline) {
        velkor::test::Pause(1000);
        const auto now = TotalXmr(node, left());
        if (now && last && *now == *last) {
            break;
        }
        last = now ? now : last;
    }
    return last.value_or(0);
}

int Run(XmrEthSwapNode& node, const nlohmann::json& config) {
    const nlohmann::json& trade = config.at("trade");
    const std::string id = trade.at("id");
    const QString stopFile = QString::fromStdString(config.at("stop-file").get<std::string>());
    const QString startFile = QFileInfo(stopFile).dir().filePath(QStringLiteral("xmr-start"));
    const auto stored = node.StoredSwap(id);
    StartNode(node);
    if (!stored) {
        // Noted before the swap can lock anything; a start killed before the swap was stored
        // notes it again, unchanged.
        const bool maker = config.at("role") == "maker";
        uint64_t start = 0;
        for (int wait = 0; wait < 180 && (start = SettledXmr(node)) == 0 && maker; ++wait) {
            velkor::test::Pause(1000);
        }
        if (maker && start == 0) {
            return 3;
        }
        QFile file(startFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(QByteArray::number(qulonglong(start))) <= 0) {
            return 4;
        }
        file.close();
        node.GetProcessor().StartNewSwap(velkor::test::MakeEthTrade(node.GetWallet(), trade));
    }
    return velkor::test::ReportSwapUntilStop(
        stopFile, stored, [&] { return node.StoredSwap(id); },
        [&](const velkor::core::swaps::coinswap::CoinSwap& swap) {
            nlohmann::json result = velkor::test::SwapOutcome(swap);
            QFile file(startFile);
            result["xmr-start"] = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toStdString() : "";
            result["xmr-end"] = std::to_string(SettledXmr(node));
            return result;
        });
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::test::WalletProgramMain(argc, argv, "xmr_eth_swap_wallet", OpenNode, Prepare, Run);
}
