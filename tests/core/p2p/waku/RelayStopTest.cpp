// Closing with a relay library call that never returns: the gateway's stop, rebuild and
// destruction each end within the stop limit. The test program puts its own
// waku_relay_unsubscribe in front of the library's: armed, it holds every caller until the test
// lets it go, then passes the call on to the library.

#include "WalletGateway.h"

#include "core/p2p/gowaku/libgowaku.h"
#include "core/p2p/waku/WakuGateway.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

using namespace std::chrono_literals;

namespace {

std::mutex g_mutex;
std::condition_variable g_changed;
bool g_armed = false;
int g_held = 0;

void Arm() {
    std::lock_guard lock(g_mutex);
    g_armed = true;
}

// Lets every held call go on to the library.
void Disarm() {
    std::lock_guard lock(g_mutex);
    g_armed = false;
    g_changed.notify_all();
}

int Held() {
    std::lock_guard lock(g_mutex);
    return g_held;
}

}  // namespace

extern "C" int waku_relay_unsubscribe(void* handle, const char* filter_json, WakuCallBack cb, void* user_data) {
    {
        std::unique_lock lock(g_mutex);
        if (g_armed) {
            ++g_held;
            g_changed.wait(lock, [] { return !g_armed; });
        }
    }
    using Unsubscribe = int (*)(void*, const char*, WakuCallBack, void*);
    static const auto library = reinterpret_cast<Unsubscribe>(dlsym(RTLD_NEXT, "waku_relay_unsubscribe"));
    return library(handle, filter_json, cb, user_data);
}

TEST(RelayStop, AHungLibraryCallNeverHoldsStopRebuildOrDestructionPastTheStopLimit) {
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<IP2PGateway>&)> action;
    };
    const Case cases[] = {
        {"stop", [](std::unique_ptr<IP2PGateway>& gateway) { gateway->Stop(); }},
        {"rebuild", [](std::unique_ptr<IP2PGateway>& gateway) { AsWaku(*gateway).RestartWakuNode(); }},
        {"destruction", [](std::unique_ptr<IP2PGateway>& gateway) { gateway.reset(); }},
    };
    // The stop limit, the pause of a rebuild and the start of its new node.
    const auto limit = WakuGateway::kNodeStopLimit + 4s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IP2PGateway> gateway = MakeWalletGateway(std::string("wallet-") + c.name, std::nullopt);
        gateway->Start();
        const std::string id = WaitForNodeId(AsWaku(*gateway), 10s);
        ASSERT_FALSE(id.empty());

        Arm();
        const auto begin = std::chrono::steady_clock::now();
        c.action(gateway);
        const auto took = std::chrono::steady_clock::now() - begin;
        EXPECT_EQ(Held(), 1) << "the library call was not reached";
        EXPECT_GE(took, WakuGateway::kNodeStopLimit);
        EXPECT_LT(took, limit);

        if (gateway) {
            // Nothing waits on the node left behind: sends return, and the gateway starts again
            // with the same network identity.
            const auto sent = std::chrono::steady_clock::now();
            gateway->Broadcast("after the hung stop");
            EXPECT_LT(std::chrono::steady_clock::now() - sent, 2s);
            gateway->Start();
            EXPECT_EQ(WaitForNodeId(AsWaku(*gateway), 10s), id);
        }
        Disarm();
        {
            std::lock_guard lock(g_mutex);
            g_held = 0;
        }
        gateway.reset();
    }
}
