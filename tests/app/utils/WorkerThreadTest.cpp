#include "app/utils/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace velkor::utils {
namespace {

using Clock = std::chrono::steady_clock;

// Polls until `done` holds; false after the limit. The limits are generous: a loaded machine may
// leave the worker unscheduled for a long while, and a passing run ends as soon as `done` holds.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(WorkerThread, StopDuringALongWaitReturnsWithoutSleepingOutTheIntervalOrCalling) {
    std::atomic<int> calls{0};
    WorkerThread worker;
    worker.Start(30s, [&calls] { ++calls; });
    std::this_thread::sleep_for(20ms);
    const auto start = Clock::now();
    worker.Stop();
    // Far below the interval: the stop woke the thread instead of waiting it out.
    EXPECT_LT(Clock::now() - start, 10s);
    EXPECT_EQ(calls, 0);
}

TEST(WorkerThread, CallsComeOneIntervalApartStartingOneIntervalAfterStart) {
    std::vector<Clock::time_point> calls;
    std::mutex mutex;
    const auto start = Clock::now();
    WorkerThread worker;
    worker.Start(40ms, [&] {
        std::lock_guard lock(mutex);
        calls.push_back(Clock::now());
    });
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard lock(mutex);
        return calls.size() >= 3;
    }));
    worker.Stop();
    const auto elapsed = Clock::now() - start;
    std::lock_guard lock(mutex);
    EXPECT_LE(calls.size(), size_t(elapsed / 40ms));
    EXPECT_GE(calls[0] - start, 40ms);
    for (size_t i = 1; i < calls.size(); ++i) {
        EXPECT_GE(calls[i] - calls[i - 1], 40ms);
    }
}

TEST(WorkerThread, StopWhileTheFunctionRunsWaitsForItAndEndsTheCalls) {
    std::atomic<int> calls{0};
    std::atomic<int> active{0};
    std::atomic<bool> stopping{false};
    WorkerThread worker;
    // A call lasts until the stop has been asked for, and a while beyond.
    worker.Start(1ms, [&] {
        ++active;
        while (!stopping) {
            std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(100ms);
        ++calls;
        --active;
    });
    ASSERT_TRUE(WaitUntil([&] { return active > 0; }));
    stopping = true;
    worker.Stop();
    // A call was running when Stop began: Stop returned only once it had ended.
    EXPECT_EQ(active, 0);
    const int callsAtStop = calls;
    EXPECT_GE(callsAtStop, 1);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(calls, callsAtStop);
}

TEST(WorkerThread, RunOnceCallsExactlyOnce) {
    std::atomic<int> calls{0};
    WorkerThread worker;
    worker.Start(
        5ms, [&calls] { ++calls; }, true);
    ASSERT_TRUE(WaitUntil([&] { return calls > 0; }));
    // Many intervals more, without a second call.
    std::this_thread::sleep_for(80ms);
    EXPECT_EQ(calls, 1);
    worker.Stop();
    EXPECT_EQ(calls, 1);
}

TEST(WorkerThread, StartAgainStopsTheFirstThreadAndStopWithoutStartIsHarmless) {
    WorkerThread idle;
    idle.Stop();

    std::atomic<int> first{0};
    std::atomic<int> second{0};
    WorkerThread worker;
    worker.Start(2ms, [&first] { ++first; });
    ASSERT_TRUE(WaitUntil([&] { return first > 0; }));
    worker.Start(2ms, [&second] { ++second; });
    const int firstAtRestart = first;
    ASSERT_TRUE(WaitUntil([&] { return second > 2; }));
    EXPECT_EQ(first, firstAtRestart);
}

}  // namespace
}  // namespace velkor::utils
