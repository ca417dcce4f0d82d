#include "common/TempHome.h"
#include "common/TestLength.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>
#include <random>
#include <thread>

namespace velkor::test {
namespace {

// Runs the node program and waits for it; its exit code, or -1 when it did not end normally.
int RunToEnd(const QStringList& arguments, int limitMs = 90000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(VELKOR_SWAP_RESTART_NODE), arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(limitMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TEST(SwapRestartTest, ASwapKilledAtRandomMomentsResumesFromItsSavedStateAndActsOnEachMessageOnce) {
    std::mt19937 random(20261213);
    // Rounds go on until at least this many kills hit a running exchange: 12 in a run of the
    // suite, 50 with VELKOR_LONG_TESTS=1, or as many as VELKOR_SWAP_RESTART_KILLS says.
    const int wantedKills = TestCount("VELKOR_SWAP_RESTART_KILLS", 12, 50);
    const int maxRounds = 3 * wantedKills;
    int killed = 0;
    int rounds = 0;
    std::vector<int> killTimes;
    for (; rounds < maxRounds && killed < wantedKills; ++rounds) {
        const QString folder = TemporaryHome() + QStringLiteral("/restart-%1").arg(rounds);
        const QString seed = QString::number(rounds + 1);
        ASSERT_EQ(RunToEnd({folder, seed, QStringLiteral("--prepare")}), 0) << "round " << rounds;
        // One or two kills at random moments of the exchange, then a run to the end.
        const int kills = 1 + rounds % 2;
        for (int kill = 0; kill < kills; ++kill) {
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedChannels);
            process.start(QStringLiteral(VELKOR_SWAP_RESTART_NODE), {folder, QString::number(rounds * 7 + kill)});
            ASSERT_TRUE(process.waitForStarted(10000));
            const int wait = std::uniform_int_distribution<int>(20, 900)(random);
            if (!process.waitForFinished(wait)) {
                process.kill();  // SIGKILL: nothing gets to run at exit
                ++killed;
                killTimes.push_back(wait);
            }
            process.waitForFinished(10000);
        }
        EXPECT_EQ(RunToEnd({folder, QString::number(rounds + 1000)}), 0) << "round " << rounds;
    }
    std::sort(killTimes.begin(), killTimes.end());
    std::printf("[ restart ] %d rounds, %d kills of a running exchange, kill times %d..%d ms\n", rounds, killed,
                killTimes.empty() ? 0 : killTimes.front(), killTimes.empty() ? 0 : killTimes.back());
    EXPECT_GE(killed, wantedKills);
}

}  // namespace
}  // namespace velkor::test
