/*
 * Runs a wallet program from its arguments to its exit code and reports its swap on standard
 * output, with diagnostics on standard error. WalletProgramMain loads the configuration and sets
 * logging and timings before it calls `run`. ReportSwapUntilStop then polls the stored swap, and
 * its Pause between polls is also what lets Qt deliver events on this thread.
 */
#include "SwapWalletProgram.h"

#include "BtcOrvSwapNode.h"

#include "app/utils/Log.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace velkor::test {

namespace {

nlohmann::json ReadConfig(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("no configuration");
    }
    return nlohmann::json::parse(file.readAll().toStdString());
}

}  // namespace

void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Output sent to a file is buffered in blocks, so a line end alone would not write it out.
    std::fflush(stdout);
}

void Pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int WalletProgramMain(int argc, char** argv, const char* name,
                      const std::function<int(const nlohmann::json& config, const std::string& mode)>& run) {
    if (argc < 3) {
        return 4;
    }
    QCoreApplication app(argc, argv);
    const std::string mode = argv[2];
    try {
        const QString configFile = QString::fromLocal8Bit(argv[1]);
        const nlohmann::json config = ReadConfig(configFile);
        // Warnings and errors (a refused broadcast, a failed request) beside the swap's lines.
        velkor::SetupLogging(3, (QFileInfo(configFile).absolutePath() + "/logs").toStdString());
        // Pauses of the handlers shrink with the lock times of seconds; lost messages go again soon.
        core::swaps::coinswap::SwapTimings timings;
        timings.resend_interval_ms = 2'000;
        timings.retry_pace_percent = 5;
        core::swaps::coinswap::SwapClock::SetTimings(timings);
        return run(config, mode);
    } catch (const std::exception& error) {
        // Exceptions that leave `run` end here too, such as a missing configuration key, and give
        // exit code 4.
        std::fprintf(stderr, "%s: %s\n", name, error.what());
    }
    return 4;
}

int ReportSwapUntilStop(const QString& stopFile, const std::optional<core::swaps::coinswap::CoinSwap>& before,
                        const std::function<std::optional<core::swaps::coinswap::CoinSwap>()>& stored,
                        const std::function<nlohmann::json(const core::swaps::coinswap::CoinSwap&)>& result) {
    // States the swap entered before this run were reported by the run that saw them.
    size_t reported = 0;
    if (before) {
        // `before` must be read before the node starts: with 5 states in its history, printing
        // begins at index 5, and a state entered since then is still reported.
        const auto history = before->GetStatesData("state-machine-history");
        reported = history ? history->size() : 0;
        PrintLine("resumed " + SavedState(*before));
    }
    bool finished = false;
    while (!QFile::exists(stopFile)) {
        Pause(100);
        const auto swap = stored();
        if (!swap) {
            continue;
        }
        const auto history = swap->GetStatesData("state-machine-history");
        // Several states can pass between two polls; each is printed in order, and a missing
        // history prints nothing.
        for (; history && reported < history->size(); ++reported) {
            PrintLine("state " + (*history)[reported].get<std::string>());
        }
        // Printed once per run; the loop goes on until the stop file appears, so a finished swap
        // does not end the program.
        if (!finished && swap->IsSwapFinished()) {
            finished = true;
            PrintLine("finished");
        }
    }
    const auto swap = stored();
    if (!swap) {
        return 2;
    }
    std::fprintf(stderr, "%s", DescribeSwap(*swap).c_str());
    // dump() without an indent keeps the JSON on one line, which a reader that splits at line ends
    // needs.
    PrintLine("result " + result(*swap).dump());
    return 0;
}

nlohmann::json SwapOutcome(const core::swaps::coinswap::CoinSwap& swap) {
    // The role goes out as a number, and `state` is the same SavedState text as in the "resumed"
    // line.
    return {{"role", int(swap.GetRole())},
            {"swap-finished", swap.IsSwapFinished()},
            {"machine-finished", swap.IsStateMachineFinished()},
            {"error-mode", swap.IsErrorMode()},
            {"state", SavedState(swap)},
            {"chain", swap.GetBlockchainState().data}};
}

}  // namespace velkor::test
