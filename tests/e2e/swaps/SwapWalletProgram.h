#pragma once

// The frame of a swap test's wallet program (one wallet in a process of its own, see
// SwapKillRun.h for the lines it prints): its configuration, its output, and the report of the
// stored swap until the stop file appears.

#include "core/swaps/coinswap/CoinSwap.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velkor::test {

// One line on the output, flushed at once: the process may be killed at any moment.
void PrintLine(const std::string& line);
// Serves the event loop (the observers' traffic) for `ms`, sleeping while nothing happens.
void Pause(int ms);

// The balance of `type` that `node` sums now, asked again for up to 30 s while the account
// refuses the sum (it does while a key could not be checked: the server is slow to answer on a
// loaded machine).
template <typename Node, typename CoinType>
int64_t SettledBalance(Node& node, CoinType type) {
    for (int attempt = 1;; ++attempt) {
        try {
            return node.Balance(type);
        } catch (const std::exception&) {
            if (attempt == 30) {
                throw;
            }
            Pause(1000);
        }
    }
}

// Reads CONFIG, sets up logging beside it and the short pauses of the swap handlers, and calls
// `run` with the configuration and MODE. Exit codes: `run`'s, or 4 on bad usage or configuration.
int WalletProgramMain(int argc, char** argv, const char* name,
                      const std::function<int(const nlohmann::json& config, const std::string& mode)>& run);

// The same for a pair's wallet program: opens its node from the configuration and runs
// `prepare` or `run` on it by MODE.
template <typename Node>
int WalletProgramMain(int argc, char** argv, const char* name,
                      std::unique_ptr<Node> (*open)(const nlohmann::json& config), int (*prepare)(Node& node),
                      int (*run)(Node& node, const nlohmann::json& config)) {
    return WalletProgramMain(argc, argv, name, [&](const nlohmann::json& config, const std::string& mode) {
        auto node = open(config);
        if (mode == "prepare") {
            return prepare(*node);
        }
        if (mode == "run") {
            return run(*node, config);
        }
        return 4;
    });
}

// Follows the stored swap until the stop file appears: prints "resumed NAME" first when the
// swap was stored before (`before`), then "state NAME" for each state entered in this run and
// "finished" once the swap is finished; at the stop, "result " and `result` of the swap. 0, or 2
// when there is no stored swap at the stop.
int ReportSwapUntilStop(const QString& stopFile, const std::optional<core::swaps::coinswap::CoinSwap>& before,
                        const std::function<std::optional<core::swaps::coinswap::CoinSwap>()>& stored,
                        const std::function<nlohmann::json(const core::swaps::coinswap::CoinSwap&)>& result);

// What a pair's program reports of its swap at the stop: the role, how the swap ended and its
// chain facts.
nlohmann::json SwapOutcome(const core::swaps::coinswap::CoinSwap& swap);

// A pair's "run": resumes the stored swap of the configured trade, or starts it from
// `makeTrade(node, trade)` (the test paid both wallets before the start), then reports it until
// the stop file appears, with `result` of the swap at the stop (SwapOutcome by default).
template <typename Node, typename MakeTrade>
int RunConfiguredSwap(Node& node, const nlohmann::json& config, MakeTrade makeTrade,
                      const std::function<nlohmann::json(const core::swaps::coinswap::CoinSwap&)>& result =
                          SwapOutcome) {
    const nlohmann::json& trade = config.at("trade");
    const std::string id = trade.at("id");
    const auto stored = node.StoredSwap(id);
    node.Start();
    if (!stored) {
        node.GetProcessor().StartNewSwap(makeTrade(node, trade));
    }
    return ReportSwapUntilStop(QString::fromStdString(config.at("stop-file").get<std::string>()), stored,
                               [&] { return node.StoredSwap(id); }, result);
}

}  // namespace velkor::test
