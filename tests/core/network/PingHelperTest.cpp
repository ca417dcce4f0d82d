#include "core/network/PingHelper.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

using velkor::core::misc::PingHelper;

namespace {

constexpr int kInterval = 20;

// Runs the helper for `ticks` pings and returns what it emitted: "P" per Ping, "F<n>" per
// PingFailed(n). `answer` gives the reply to ping number k (1-based), if any, sent at once.
std::string RunTicks(PingHelper& helper, int ticks, const std::function<std::optional<bool>(int)>& answer,
                     qint64* elapsedMs = nullptr) {
    std::string events;
    QEventLoop loop;
    const auto failed = QObject::connect(&helper, &PingHelper::PingFailed, [&](int count) {
        events += 'F';
        events += std::to_string(count);
    });
    int pings = 0;
    const auto pinged = QObject::connect(&helper, &PingHelper::Ping, [&] {
        events += "P";
        if (++pings == ticks) {
            helper.Stop();
            loop.quit();
            return;
        }
        if (const auto reply = answer(pings)) {
            helper.OnPong(*reply);
        }
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    helper.Start();
    loop.exec();
    if (elapsedMs != nullptr) {
        *elapsedMs = clock.elapsed();
    }
    QObject::disconnect(failed);
    QObject::disconnect(pinged);
    return events;
}

// The expected trace: a ping every tick, preceded by PingFailed(count) on the listed ticks.
std::string Expected(int ticks, const std::vector<int>& failTicks, int count) {
    std::string events;
    for (int tick = 1; tick <= ticks; ++tick) {
        if (std::find(failTicks.begin(), failTicks.end(), tick) != failTicks.end()) {
            events += 'F';
            events += std::to_string(count);
        }
        events += "P";
    }
    return events;
}

}  // namespace

TEST(PingHelperTest, RunsOfMissedPingsRaisePingFailedAtTheThreshold) {
    struct Case {
        const char* label;
        uint32_t threshold;
        int ticks;
        std::function<std::optional<bool>(int)> answer;
        std::vector<int> failTicks;
    };
    const auto none = [](int) -> std::optional<bool> { return std::nullopt; };
    const Case cases[] = {
        {"no answers", 3, 10, none, {4, 7, 10}},
        {"default threshold reports every miss", 1, 5, none, {2, 3, 4, 5}},
        {"a confirmed answer clears the run",
         3,
         6,
         [](int ping) -> std::optional<bool> { return ping == 3 ? std::optional(true) : std::nullopt; },
         {}},
        {"unconfirmed answers count as misses",
         3,
         5,
         [](int ping) -> std::optional<bool> {
             return ping <= 3 ? std::optional(false) : std::optional(true);
         },
         {4}},
        {"confirmed answers never fail", 1, 6, [](int) -> std::optional<bool> { return true; }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PingHelper helper;
        helper.failure_threshold = c.threshold;
        helper.SetInterval(kInterval);
        qint64 elapsed = 0;
        EXPECT_EQ(RunTicks(helper, c.ticks, c.answer, &elapsed),
                  Expected(c.ticks, c.failTicks, static_cast<int>(c.threshold)));
        EXPECT_EQ(helper.PingCount(), c.ticks);
        // The first ping comes one interval after Start, then one per interval (coarse timers may
        // fire up to 5% early).
        EXPECT_GE(elapsed, c.ticks * kInterval * 9 / 10);
    }
}

TEST(PingHelperTest, AnswersWhileStoppedAreIgnoredAndResetStartsOver) {
    PingHelper helper;
    helper.SetInterval(kInterval);
    const auto none = [](int) -> std::optional<bool> { return std::nullopt; };
    EXPECT_EQ(RunTicks(helper, 1, none), "P");

    // The ping is outstanding; a confirmation while stopped must not count as its answer.
    helper.OnPong(true);
    EXPECT_EQ(RunTicks(helper, 1, none), "F1P");

    // After a reset nothing is outstanding: the next tick only pings.
    helper.Reset();
    EXPECT_EQ(helper.PingCount(), 0);
    EXPECT_EQ(RunTicks(helper, 2, none), "PF1P");
}
