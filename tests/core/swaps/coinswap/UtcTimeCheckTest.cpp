/*
 * Runs a taker node against a bare gateway in the maker's place and checks how the taker's UTC
 * time check ends for different peer times and arrival times. StartSwap starts a swap and waits
 * until the taker has queued a message, SendTime answers with a hand-built protocol message, and
 * the test then polls the stored swap for the expected log line. The clock reads the fixture's own
 * counter, so hours pass by one assignment.
 */
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include "common/FastWalletKey.h"
#include "common/TempHome.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <QCoreApplication>
#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <thread>

namespace velkor::test::utc_time_check_test {
namespace {

using namespace std::chrono_literals;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::SwapClock;
using core::swaps::coinswap::SwapTimings;
using velkor::swaps::coinswap::protocol::GenericP2pMessage;

// Initialising this constant makes the call before the first test runs, and so before a fixture
// opens a wallet; the comma operator then yields true.
[[maybe_unused]] const bool kFastKey = (UseFastWalletKey(), true);

constexpr int64_t kNow = 1'800'000'000'000;



// The taker's node, whose maker is a bare gateway the test speaks through.
struct CheckFixture {
    // Atomic because a test sets it while the clock callback may be reading it on another thread.
    std::atomic<int64_t> now{kNow};
    // Declared before both ends and so destroyed after them: a gateway's destructor still calls
    // Detach on the network.
    LoopbackNetwork network;
    SwapTestNode taker{network, "taker-node", TemporaryHome() + "/taker", QUuid::createUuid()};
    LoopbackGateway maker{network, "maker-node"};
    QUuid makerClient = QUuid::createUuid();

    CheckFixture() {
        // Clock and timings are set before the processor starts, so its first steps already use
        // them.
        SwapClock::SetClock([this] { return now.load(); });
        SwapTimings timings;
        timings.worker_step_ms = 10;
        timings.processor_cycle_ms = 5;
        SwapClock::SetTimings(timings);
        taker.processor->Start();
    }
    ~CheckFixture() {
        // This body runs before the members are destroyed, so the delivery thread has ended before
        // a gateway goes.
        network.Stop();
        // The callback holds this fixture's address and must be taken out before the fixture is
        // gone.
        SwapClock::SetClock(nullptr);
        SwapClock::SetTimings(SwapTimings());
    }
    // Starts a swap and waits until the taker has sent its own time.
    void StartSwap(const std::string& id) {
        taker.processor->StartNewSwap(MakeScriptedTrade(id, makerClient, "maker-node", taker.client_uuid, "taker-node"));
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_TRUE(WaitForCondition([&] {
            const auto swap = taker.StoredSwap(id);
            return swap && swap->GetSendQueue().messages_size() > 0;
        }));
    }
    void SendTime(const std::string& id, const std::string& data) {
        GenericP2pMessage envelope;
        envelope.set_uuid(QUuid::createUuid().toString(QUuid::WithBraces).toStdString());
        envelope.set_type(GenericP2pMessage::CoinSwapAction);
        auto* action = envelope.mutable_coin_swap_action();
        // The action repeats the envelope's uuid, so both name the same message.
        action->set_uuid(envelope.uuid());
        action->set_action("utc-timestamp");
        action->set_swap_id(id);
        action->set_data(data);
        std::string bytes;
        envelope.SerializeToString(&bytes);
        maker.SendDirect(bytes, "taker-node");
    }
};

TEST(UtcTimeCheckTest, ThePeersTimeDecidesTheCheckAndUnusableTimesAreInvalidData) {
    CheckFixture fixture;
    struct Case {
        const char* id;
        std::string data;
        const char* log;
    };
    // The limit is 300000 ms in both directions and still passes when met exactly; one millisecond
    // more fails. The number in beyond-int64 is the largest unsigned 64-bit value, a whole number
    // that a signed one cannot hold.
    const std::vector<Case> cases = {
        {"at-limit", nlohmann::json{{"timestamp-ms", kNow + 300000}}.dump(), "UTC time checking successfully passed"},
        {"behind-limit", nlohmann::json{{"timestamp-ms", kNow - 300000}}.dump(), "UTC time checking successfully passed"},
        {"over-limit", nlohmann::json{{"timestamp-ms", kNow + 300001}}.dump(),
         "UTC time checking failed. The time difference is too big."},
        // An honest side writes its time as a whole number: one with a fraction is refused where
        // it arrives, as every number of another type or width.
        {"float-time", R"({"timestamp-ms": 1800000000123.75})", "Invalid data"},
        {"text-time", R"({"timestamp-ms": "1800000000000"})", "Invalid data"},
        {"huge-time", R"({"timestamp-ms": 1e300})", "Invalid data"},
        {"beyond-int64", R"({"timestamp-ms": 18446744073709551615})", "Invalid data"},
        {"no-json", "yesterday", "Invalid data"},
        {"no-object", "[1800000000000]", "Invalid data"},
    };
    // The swaps are all started and answered before the first result is awaited, so they share one
    // node and each answer must find its swap by id.
    for (const Case& c : cases) {
        fixture.StartSwap(c.id);
        fixture.SendTime(c.id, c.data);
    }
    for (const Case& c : cases) {
        EXPECT_TRUE(WaitForCondition([&] {
            const auto swap = fixture.taker.StoredSwap(c.id);
            return swap && HasSwapLog(*swap, c.log);
        })) << c.id;
    }
    // A passed check moves on with the status text of the balance check; a failed one does not.
    const CoinSwap passed = *fixture.taker.StoredSwap("at-limit");
    EXPECT_EQ(passed.GetSwapStatusText(), std::optional<std::string>("Balance checking"));
    // Waited for separately, as the log line seen above does not prove that the error mode is
    // stored too.
    ASSERT_TRUE(WaitForCondition([&] { return fixture.taker.StoredSwap("over-limit")->IsErrorMode(); }));
    // The peer's time is kept as it was sent.
    EXPECT_EQ(passed.GetCommunication().data["maker-node"]["utc-timestamp-ms"], nlohmann::json(kNow + 300000));
}

TEST(UtcTimeCheckTest, ATimeArrivingAfterFiveHoursIsNotReadAndTheCheckTimesOut) {
    CheckFixture fixture;
    fixture.StartSwap("late");
    // Five hours are 5 * 3,600,000 = 18,000,000 ms. The clock moves before the message is sent, so
    // the time cannot be read early.
    fixture.now = kNow + 18'000'000;
    fixture.SendTime("late", nlohmann::json{{"timestamp-ms", kNow + 18'000'000}}.dump());
    ASSERT_TRUE(WaitForCondition([&] {
        const auto swap = fixture.taker.StoredSwap("late");
        return swap && HasSwapLog(*swap, "UTC time checking timed out");
    }));
    CoinSwap swap = *fixture.taker.StoredSwap("late");
    EXPECT_FALSE(HasSwapLog(swap, "UTC time checking successfully passed"));
    EXPECT_FALSE(swap.GetCommunication().data["maker-node"].contains("utc-timestamp-ms"));
}

TEST(UtcTimeCheckTest, AMomentBeforeFiveHoursTheTimeIsStillRead) {
    CheckFixture fixture;
    fixture.StartSwap("in-time");
    // One millisecond short of the five hours. The peer's time is far behind the moved clock but
    // only 1 ms from kNow, when the swap started, so a pass shows that it is not measured against
    // the time of arrival.
    fixture.now = kNow + 17'999'999;
    fixture.SendTime("in-time", nlohmann::json{{"timestamp-ms", kNow + 1}}.dump());
    EXPECT_TRUE(WaitForCondition([&] {
        const auto swap = fixture.taker.StoredSwap("in-time");
        return swap && HasSwapLog(*swap, "UTC time checking successfully passed");
    }));
}

}  // namespace
}  // namespace velkor::test::utc_time_check_test
