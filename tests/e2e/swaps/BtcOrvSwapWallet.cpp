// One wallet of a BTC<->ORV swap in a process of its own, so that a test can kill it (SIGKILL)
// at any moment and start it again on the same files. Its relay is a folder shared with the peer's
// process; its chains are the test's local chains behind their Electrum fronts.
//
// Usage: btc_orv_swap_wallet CONFIG (prepare|run)
//   prepare  opens the wallet and prints "ready {client, btc, orv}": its client id and a receive
//            address of each coin; then exits.
//   run      resumes the stored swap, or starts the configured trade once the from-coin balance
//            has arrived; prints "state NAME" for each state the swap enters in this run and
//            "finished" once the swap is finished; when the stop file appears, prints
//            "result {...}" (the swap's chain facts and the wallet's balances) and exits.
// Exit codes: 0 done, 2 no stored swap at the stop, 4 bad usage or configuration.

#include "BtcOrvSwapNode.h"
#include "FolderRelayGateway.h"
#include "SwapWalletProgram.h"

#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/orvelle/OrvelleObserver.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/swaps/coinswap/DataPart.h"

#include <nlohmann/json.hpp>

#include <QFile>

#include <string>

namespace {

using velkor::core::coins::CoinType;
using velkor::test::BtcOrvSwapNode;
using velkor::test::Pause;
using velkor::test::PrintLine;
using velkor::test::SettledBalance;

std::unique_ptr<BtcOrvSwapNode> OpenNode(const nlohmann::json& config) {
    velkor::test::SwapRelay relay;
    relay.node = std::make_unique<velkor::test::FolderRelayGateway>(
        QString::fromStdString(config.at("relay-folder").get<std::string>()), config.at("address").get<std::string>());
    const nlohmann::json& chains = config.at("chains");
    const velkor::test::SwapChainEndpoints endpoints{chains.at("btc-url"), chains.at("btc-ca"), chains.at("orv-url"),
                                                     chains.at("orv-ca")};
    return std::make_unique<BtcOrvSwapNode>(std::move(relay), config.at("phrase").get<std::vector<std::string>>(),
                                            endpoints, config.at("settings"));
}

int Prepare(BtcOrvSwapNode& node) {
    node.GetWallet().GetBitcoinObserver()->Start();
    node.GetWallet().GetOrvelleObserver()->Start();
    const nlohmann::json ready = {{"client", node.GetClientUuid().toString(QUuid::WithBraces).toStdString()},
                                  {"btc", node.ReceiveAddress(CoinType::Bitcoin)},
                                  {"orv", node.ReceiveAddress(CoinType::Orvelle)}};
    PrintLine("ready " + ready.dump());
    return 0;
}

// What the test checks after the run: the own and the counterparty's chain facts, the lock
// times, how the swap ended and the wallet's balances now.
nlohmann::json Result(BtcOrvSwapNode& node, const velkor::core::swaps::coinswap::CoinSwap& swap) {
    nlohmann::json locktimes = nlohmann::json::object();
    const nlohmann::json& communication = swap.GetCommunication().data;
    for (const char* side : {"alice", "bob"}) {
        if (communication.is_object() && communication.contains(side) && communication[side].is_object() &&
            communication[side].contains("locktime-expiration")) {
            locktimes[side] = communication[side]["locktime-expiration"];
        }
    }
    return {{"role", int(swap.GetRole())},
            {"swap-finished", swap.IsSwapFinished()},
            {"machine-finished", swap.IsStateMachineFinished()},
            {"error-mode", swap.IsErrorMode()},
            {"state", velkor::test::SavedState(swap)},
            {"chain", swap.GetBlockchainState().data},
            {"locktimes", locktimes},
            {"btc", SettledBalance(node, CoinType::Bitcoin)},
            {"orv", SettledBalance(node, CoinType::Orvelle)}};
}

int Run(BtcOrvSwapNode& node, const nlohmann::json& config) {
    const nlohmann::json& trade = config.at("trade");
    const std::string id = trade.at("id");
    const QString stopFile = QString::fromStdString(config.at("stop-file").get<std::string>());
    auto stored = node.StoredSwap(id);
    node.Start();
    if (!stored) {
        // A swap never saved starts from the trade, once the coins it locks are there.
        const bool maker = config.at("role") == "maker";
        const CoinType from = maker ? CoinType::Bitcoin : CoinType::Orvelle;
        const int64_t needed = config.at("start-balance").get<int64_t>();
        while (SettledBalance(node, from) < needed) {
            if (QFile::exists(stopFile)) {
                return 2;
            }
            Pause(200);
        }
        const auto made = velkor::test::MakeBtcOrvTrade(
            id, node.GetWallet(), {trade.at("maker-client"), trade.at("maker-address")},
            {trade.at("taker-client"), trade.at("taker-address")}, trade.at("btc"), trade.at("orv"));
        node.GetProcessor().StartNewSwap(made);
    }
    return velkor::test::ReportSwapUntilStop(
        stopFile, stored, [&] { return node.StoredSwap(id); },
        [&](const velkor::core::swaps::coinswap::CoinSwap& swap) { return Result(node, swap); });
}

}  // namespace

int main(int argc, char** argv) {
    return velkor::test::WalletProgramMain(argc, argv, "btc_orv_swap_wallet", OpenNode, Prepare, Run);
}
