#include "app/utils/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;

namespace velkor::utils {
namespace {

using Clock = std::chrono::steady_clock;

TEST(WorkerThread, StopDuringALongWaitReturnsAtOnceWithoutACall) {
    std::atomic<int> calls{0};
    WorkerThread worker;
    worker.Start(30s, [&calls] { ++calls; });
    std::this_thread::sleep_for(20ms);
    const auto start = Clock::now();
    worker.Stop();
    EXPECT_LT(Clock::now() - start, 100ms);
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
    std::this_thread::sleep_for(230ms);
    worker.Stop();
    const auto elapsed = Clock::now() - start;
    std::lock_guard lock(mutex);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_LE(calls.size(), size_t(elapsed / 40ms));
    EXPECT_GE(calls[0] - start, 40ms);
    for (size_t i = 1; i < calls.size(); ++i) {
        EXPECT_GE(calls[i] - calls[i - 1], 40ms);
    }
}

TEST(WorkerThread, StopWhileTheFunctionRunsWaitsForItAndEndsTheCalls) {
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    WorkerThread worker;
    worker.Start(1ms, [&] {
        inside = true;
        std::this_thread::sleep_for(150ms);
        ++calls;
    });
    while (!inside) {
        std::this_thread::sleep_for(1ms);
    }
    const auto start = Clock::now();
    worker.Stop();
    EXPECT_GE(Clock::now() - start, 100ms);
    EXPECT_EQ(calls, 1);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(calls, 1);
}

TEST(WorkerThread, RunOnceCallsExactlyOnce) {
    std::atomic<int> calls{0};
    WorkerThread worker;
    worker.Start(
        5ms, [&calls] { ++calls; }, true);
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
    std::this_thread::sleep_for(30ms);
    worker.Start(2ms, [&second] { ++second; });
    const int firstAtRestart = first;
    std::this_thread::sleep_for(30ms);
    EXPECT_GT(firstAtRestart, 0);
    EXPECT_EQ(first, firstAtRestart);
    EXPECT_GT(second, 0);
}

}  // namespace
}  // namespace velkor::utils
