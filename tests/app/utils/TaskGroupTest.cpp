#include "app/utils/TaskGroup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;
using velkor::utils::TaskGroup;

namespace {

// Sets its flag when destroyed: shows whether a task's captures are gone.
struct Witness {
    explicit Witness(std::atomic<bool>& gone) : gone(gone) {}
    ~Witness() {
        std::this_thread::sleep_for(20ms);
        gone = true;
    }
    std::atomic<bool>& gone;
};

}  // namespace

TEST(TaskGroup, WaitReturnsOnceItsOwnTasksAndTheirCapturesAreGoneWhileAnotherOwnersTaskStillRuns) {
    thread_pool pool(3);
    // Another owner's task holds a worker until the test lets it go.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto foreign = pool.submit([released] { released.wait(); });

    std::atomic<bool> capturesGone{false};
    std::atomic<int> ran{0};
    {
        TaskGroup group(&pool);
        auto witness = std::make_shared<Witness>(capturesGone);
        for (int i = 0; i < 4; ++i) {
            (void)group.submit([&ran, witness] {
                std::this_thread::sleep_for(10ms);
                ++ran;
            });
        }
        witness.reset();
        auto waited = std::async(std::launch::async, [&group] { group.Wait(); });
        ASSERT_EQ(waited.wait_for(10s), std::future_status::ready) << "the group waited for a task not its own";
        EXPECT_EQ(ran, 4);
        EXPECT_TRUE(capturesGone);
        EXPECT_EQ(group.Pending(), 0u);
        // The pool as a whole is still busy with the other owner's task. A worker counts a task
        // done a moment after the task and its captures are gone, so the count may lag behind.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (pool.get_tasks_total() > 1 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(pool.get_tasks_total(), 1u);
    }
    release.set_value();
    foreign.get();
}

TEST(TaskGroup, ResultsAndExceptionsReachTheFuturesAndFailedTasksCountAsDone) {
    thread_pool pool(2);
    TaskGroup group(&pool);
    auto value = group.submit([] { return 41 + 1; });
    auto failing = group.submit([]() -> int { throw std::runtime_error("task failed"); });
    auto done = group.submit([] {});
    auto moveOnly = group.submit([p = std::make_unique<int>(7)] { return *p; });
    EXPECT_EQ(value.get(), 42);
    EXPECT_THROW(failing.get(), std::runtime_error);
    EXPECT_TRUE(done.get());
    EXPECT_EQ(moveOnly.get(), 7);
    group.Wait();
    EXPECT_EQ(group.Pending(), 0u);
}

TEST(TaskGroup, TheDestructorWaitsForTasksStillQueuedBehindABusyPool) {
    thread_pool pool(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The group's task queues behind another owner's task on the only worker.
    auto blocker = pool.submit([released] { released.wait(); });
    std::atomic<bool> ran{false};
    auto group = std::make_unique<TaskGroup>(&pool);
    (void)group->submit([&ran] { ran = true; });
    EXPECT_EQ(group->Pending(), 1u);
    auto destroyed = std::async(std::launch::async, [&group] { group.reset(); });
    EXPECT_EQ(destroyed.wait_for(100ms), std::future_status::timeout);
    release.set_value();
    ASSERT_EQ(destroyed.wait_for(10s), std::future_status::ready);
    EXPECT_TRUE(ran);
    blocker.get();
}
