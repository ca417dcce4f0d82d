#include "core/p2p/waku/Watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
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
    });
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

namespace {

std::set<std::string> ThreadIds() {
    std::set<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ids.insert(entry.path().filename().string());
    }
    return ids;
}

// How often the threads went to sleep and were woken, from the kernel's count of voluntary
// context switches.
long long Wakeups(const std::set<std::string>& ids) {
    long long total = 0;
    for (const std::string& id : ids) {
        std::ifstream status("/proc/self/task/" + id + "/status");
        const std::string key = "voluntary_ctxt_switches:";
        for (std::string line; std::getline(status, line);) {
            if (line.rfind(key, 0) == 0) {
                total += std::stoll(line.substr(key.size()));
            }
        }
    }
    return total;
}

}  // namespace

TEST(Watchdog, SleepsUntilTheActionIsDueAndForGoodWhileStopped) {
    if (!std::filesystem::exists("/proc/self/task")) {
        GTEST_SKIP() << "no per-thread counters on this system";
    }
    std::atomic<int> runs{0};
    const std::set<std::string> before = ThreadIds();
    Watchdog dog(1, [&] { ++runs; });
    dog.Start();
    std::this_thread::sleep_for(200ms);
    const std::set<std::string> now = ThreadIds();
    std::set<std::string> own;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::inserter(own, own.end()));
    ASSERT_FALSE(own.empty());

    // Counting towards an action a second away, then stopped: a thread that looked every few
    // milliseconds would be woken hundreds of times.
    const long long counting = Wakeups(own);
    std::this_thread::sleep_for(600ms);
    EXPECT_LE(Wakeups(own) - counting, 2);
    dog.Stop();
    std::this_thread::sleep_for(600ms);
    const long long stopped = Wakeups(own);
    std::this_thread::sleep_for(1500ms);
    EXPECT_LE(Wakeups(own) - stopped, 1);
    EXPECT_EQ(runs, 0);

    // Started again, it acts a timeout later.
    dog.Start();
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(runs, 1);
}
