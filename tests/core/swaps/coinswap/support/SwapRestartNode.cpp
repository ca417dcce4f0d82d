// Runs the two nodes of one scripted swap in this process until both sides have finished it.
// The restart test kills this program at random moments and starts it again on the same folder:
// every run must resume the swap from what was saved.
//
// Usage: swap_restart_node FOLDER SEED [--prepare]
//   --prepare creates the wallet documents and databases and exits.
// Exit codes: 0 finished and checked, 2 not finished in time, 3 finished wrongly, 4 bad usage.

#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include "common/FastWalletKey.h"
#include "core/swaps/coinswap/SendQueue.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QUuid>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using velkor::core::swaps::coinswap::CoinSwap;
using velkor::test::SwapTestNode;

constexpr const char* kTradeId = "trade-restart";
constexpr int kSteps = 5;

bool Finished(const SwapTestNode& node) {
    const auto swap = node.StoredSwap(kTradeId);
    return swap && swap->IsStateMachineFinished();
}

// What a side must hold after the swap: every number once, a passed clock check and no failure.
// (A step log line written just before a stop may be written again after it: lines are no acts.)
bool Check(const SwapTestNode& node) {
    const CoinSwap swap = *node.StoredSwap(kTradeId);
    std::vector<int64_t> expected;
    for (int i = 1; i <= kSteps; ++i) {
        expected.push_back(i);
    }
    int passed = 0;
    for (const auto& entry : swap.GetSwapLogs()) {
        passed += entry.log == "UTC time checking successfully passed" ? 1 : 0;
    }
    const std::vector<int64_t> received = velkor::test::ReceivedSteps(swap);
    const bool ok = received == expected && passed >= 1 && !swap.IsErrorMode() &&
                    velkor::core::swaps::coinswap::IsSendQueueEmpty(swap.GetSendQueue());
    if (!ok) {
        std::fprintf(stderr, "%s: %zu numbers, %d passed clock checks, error mode %d\n", node.address.c_str(),
                     received.size(), passed, int(swap.IsErrorMode()));
        for (int64_t value : received) {
            std::fprintf(stderr, "  received %lld\n", static_cast<long long>(value));
        }
    }
    return ok;
}

// Where a side stands, for a run that did not finish.
void Describe(const SwapTestNode& node) {
    const auto swap = node.StoredSwap(kTradeId);
    if (!swap) {
        std::fprintf(stderr, "%s: no stored swap\n", node.address.c_str());
        return;
    }
    const auto current = swap->GetCommonData("state-machine-current-state");
    const auto check = swap->GetSubStateMachineData("utc-time-check-sm", "state-machine-current-state");
    std::fprintf(stderr, "%s: state %s, clock check %s, %d queued:", node.address.c_str(),
                 current ? current->dump().c_str() : "-", check ? check->dump().c_str() : "-",
                 swap->GetSendQueue().messages_size());
    for (const auto& entry : swap->GetSendQueue().messages()) {
        std::fprintf(stderr, " %s %s", entry.message_data().coin_swap_action().action().c_str(),
                     entry.message_data().coin_swap_action().data().c_str());
    }
    std::fprintf(stderr, ", data %s\n", swap->GetCommunication().data.dump().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 4;
    }
    QCoreApplication app(argc, argv);
    velkor::test::UseFastWalletKey();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const uint32_t seed = uint32_t(std::stoul(argv[2]));
    const bool prepare = argc > 3 && std::string(argv[3]) == "--prepare";

    velkor::core::swaps::coinswap::SwapTimings timings;
    timings.worker_step_ms = 10;
    timings.processor_cycle_ms = 5;
    timings.resend_interval_ms = 200;
    velkor::core::swaps::coinswap::SwapClock::SetTimings(timings);

    velkor::test::LoopbackNetwork network(seed);
    network.SetFaults({0.2, 0.2, 20});
    SwapTestNode maker(network, "maker-node", folder + "/maker",
                       QUuid(QStringLiteral("{11111111-1111-4111-8111-111111111111}")), kSteps);
    SwapTestNode taker(network, "taker-node", folder + "/taker",
                       QUuid(QStringLiteral("{22222222-2222-4222-8222-222222222222}")), kSteps);
    if (prepare) {
        network.Stop();
        return 0;
    }
    const auto trade = velkor::test::MakeScriptedTrade(kTradeId, maker, taker);
    for (SwapTestNode* node : {&maker, &taker}) {
        // A swap that was saved resumes from the store; one never saved starts from the trade.
        const bool stored = node->StoredSwap(kTradeId).has_value();
        node->processor->Start();
        if (!stored) {
            node->processor->StartNewSwap(trade);
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(Finished(maker) && Finished(taker))) {
        if (std::chrono::steady_clock::now() > deadline) {
            Describe(maker);
            Describe(taker);
            network.Stop();
            return 2;
        }
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const bool ok = Check(maker) && Check(taker);
    network.Stop();
    return ok ? 0 : 3;
}
