#include "core/p2p/waku/Watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

TEST(Watchdog, ActsEveryTimeoutWhileStartedAndCanBeSwitchedFromItsOwnAction) {
    std::atomic<int> runs{0};
    std::unique_ptr<Watchdog> dog;
    // The action switches its own watchdog, as a node rebuild does through the gateway: that must
    // neither wait for itself nor stop the counting.
    dog = std::make_unique<Watchdog>(1, [&] {
        ++runs;
        dog->Stop();
        dog->Start();
    }, 20ms);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(runs, 0);  // not started yet
    dog->Start();
    dog->Start();  // a second start changes nothing
    std::this_thread::sleep_for(2500ms);
    EXPECT_GE(runs, 1);
    EXPECT_LE(runs, 2);

    dog->Stop();
    const int stopped = runs;
    std::this_thread::sleep_for(1300ms);
    EXPECT_EQ(runs, stopped);
    dog.reset();  // joins the polling thread
}
