/*
 * These tests run real thread pools and check how many tasks run at once, their order, how results
 * and exceptions reach the futures, pausing, and the cost of idle workers. Several put the pool in
 * an inner block, because its destructor waits for the tasks and the results can then be read
 * without further waiting. Short sleeps make tasks overlap or let workers go idle, so some checks
 * depend on timing.
 */
#include "app/utils/ThreadPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <numeric>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// CPU time of the whole process.
std::chrono::microseconds ProcessCpuTime() {
    timespec ts{};
    // This clock adds up the CPU time of all threads in the process; a sleeping thread adds
    // nothing.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) +
           std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::nanoseconds(ts.tv_nsec));
}

TEST(ThreadPool, TwoWorkersNeverRunMoreThanTwoTasksAndTheDestructorWaitsForAll) {
    // The counters stand outside the pool's block because the tasks hold references to them until
    // the destructor has finished waiting.
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};
    std::atomic<int> finished{0};
    std::vector<std::future<bool>> futures;
    {
        thread_pool pool(2);
        EXPECT_EQ(pool.get_thread_count(), 2u);
        for (int i = 0; i < 12; ++i) {
            futures.push_back(pool.submit([&] {
                const int now = ++running;
                int seen = maxRunning;
                // A failed exchange reloads seen, so the loop ends once this task has stored its
                // count or another has stored one at least as high. With now = 2 and seen = 1 it
                // writes 2.
                while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(15ms);
                --running;
                ++finished;
            }));
        }
    }
    EXPECT_EQ(finished, 12);
    // Equality also shows that both workers were busy at the same time, not just that the limit
    // held.
    EXPECT_EQ(maxRunning, 2);
    for (auto& future : futures) {
        // A task without a result yields a future of bool that is true on completion, and it stays
        // readable after the pool is gone.
        EXPECT_TRUE(future.get());
    }
}

TEST(ThreadPool, ExceptionsTravelToTheFutureAndTheWorkerGoesOn) {
    thread_pool pool(1);
    auto failing = pool.submit([]() -> int { throw std::runtime_error("task failed"); });
    auto voidFailing = pool.submit([] { throw std::logic_error("void task failed"); });
    // With a single worker, this task can run only if that worker outlived both exceptions.
    auto value = pool.submit([] { return std::string("after"); });
    try {
        failing.get();
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "task failed");
    }
    EXPECT_THROW(voidFailing.get(), std::logic_error);
    EXPECT_EQ(value.get(), "after");
}

TEST(ThreadPool, MoveOnlyTasksAndNestedSubmissions) {
    std::atomic<int> done{0};
    std::future<int> moved;
    {
        thread_pool pool(2);
        auto owned = std::make_unique<int>(41);
        // The captured unique_ptr makes this lambda move-only, so the pool cannot keep its tasks
        // in a std::function, which needs copyable ones.
        moved = pool.submit([p = std::move(owned)] { return *p + 1; });
        pool.submit([&pool, &done] {
            // The delay gives the main thread time to enter the destructor before the nested tasks
            // are submitted. They add 3 and the outer task 1, hence 4.
            std::this_thread::sleep_for(10ms);
            for (int i = 0; i < 3; ++i) {
                pool.submit([&done] {
                    std::this_thread::sleep_for(10ms);
                    ++done;
                });
            }
            ++done;
        });
    }  // the destructor's wait covers the tasks submitted from inside a task
    EXPECT_EQ(done, 4);
    EXPECT_EQ(moved.get(), 42);
}

TEST(ThreadPool, TasksAreTakenInSubmissionOrder) {
    std::vector<int> order;
    std::mutex mutex;
    {
        // One worker finishes tasks in the order it takes them, so the vector shows the queue's
        // order.
        thread_pool pool(1);
        pool.pause();  // queue everything first, so the order is not decided by timing
        for (int i = 0; i < 20; ++i) {
            pool.submit([i, &order, &mutex] {
                std::lock_guard lock(mutex);
                order.push_back(i);
            });
        }
        pool.unpause();
    }
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
}

TEST(ThreadPool, PauseHoldsQueuedTasksAndWaitReturnsWhileTheyStayQueued) {
    thread_pool pool(2);
    auto start = std::chrono::steady_clock::now();
    pool.wait_for_tasks();  // idle pool: at once
    EXPECT_LT(std::chrono::steady_clock::now() - start, 50ms);

    pool.pause();
    std::atomic<int> ran{0};
    for (int i = 0; i < 3; ++i) {
        pool.submit([&ran] { ++ran; });
    }
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ran, 0);
    // While paused, the wait covers running tasks only. If it counted queued ones it would hang
    // here, since the unpause comes later on this same thread.
    pool.wait_for_tasks();
    // The total includes queued tasks, not just running ones.
    EXPECT_EQ(pool.get_tasks_total(), 3u);
    pool.unpause();
    pool.wait_for_tasks();
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(pool.get_tasks_total(), 0u);
}

TEST(ThreadPool, ZeroMeansOneWorkerPerHardwareThreadAndAtLeastOne) {
    thread_pool pool(0);
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of 1.
    EXPECT_EQ(pool.get_thread_count(), std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_TRUE(pool.submit([] {}).get());
}

TEST(ThreadPool, IdleWorkersUseNoCpu) {
    thread_pool pool(32);
    pool.submit([] {}).get();
    std::this_thread::sleep_for(200ms);  // every worker has started and gone idle
    const auto before = ProcessCpuTime();
    std::this_thread::sleep_for(500ms);
    const auto used = ProcessCpuTime() - before;
    // Polling workers would wake 32 x 500 times here; sleeping ones do not wake at all.
    EXPECT_LT(used, 5ms) << used.count() << " us";
    // And a task submitted now still starts promptly.
    const auto submitted = std::chrono::steady_clock::now();
    // The task returns its own start time, so the check measures the wake-up alone and not the way
    // back through the future.
    const auto started = pool.submit([] { return std::chrono::steady_clock::now(); }).get();
    EXPECT_LT(started - submitted, 100ms);
}

}  // namespace
