#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include "common/FastWalletKey.h"
#include "common/TempHome.h"
#include "core/orders/IOrder.h"
#include "core/swaps/coinswap/DataPart.h"
#include "core/swaps/coinswap/SendQueue.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapLog.h"
#include "core/swaps/coinswap/SwapProcessor.h"
#include "core/swaps/coinswap/SwapWorker.h"
#include "protocol/coin-swap-msg-p2p.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace velkor::test {
namespace {

using namespace std::chrono_literals;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::SwapClock;
using core::swaps::coinswap::SwapTimings;
using core::swaps::coinswap::SwapWorker;
using velkor::swaps::coinswap::protocol::GenericP2pMessage;

[[maybe_unused]] const bool kFastKey = (UseFastWalletKey(), true);

constexpr int64_t kStart = 1'800'000'000'000;

// Simulated swap time, moved by the test (and, when running, by 1 s every 10 ms of real time).
class SimulatedTime {
public:
    // The protocol durations of `timings` with fast real pauses.
    explicit SimulatedTime(SwapTimings timings = SwapTimings()) {
        SwapClock::SetClock([this] { return now_.load(); });
        timings.worker_step_ms = 10;
        timings.processor_cycle_ms = 5;
        SwapClock::SetTimings(timings);
    }
    ~SimulatedTime() {
        running_ = false;
        if (ticker_.joinable()) {
            ticker_.join();
        }
        SwapClock::SetClock(nullptr);
        SwapClock::SetTimings(SwapTimings());
    }
    void Run() {
        running_ = true;
        ticker_ = std::thread([this] {
            while (running_) {
                now_.fetch_add(1000);
                std::this_thread::sleep_for(10ms);
            }
        });
    }
    void Set(int64_t ms) { now_.store(ms); }
    int64_t Now() const { return now_.load(); }

private:
    std::atomic<int64_t> now_{kStart};
    std::atomic<bool> running_{false};
    std::thread ticker_;
};


bool Finished(const SwapTestNode& node, const std::string& swapId) {
    const auto swap = node.StoredSwap(swapId);
    return swap && swap->IsStateMachineFinished();
}


// The envelope of a payload; an empty one when it does not parse.
GenericP2pMessage Envelope(const std::string& payload) {
    GenericP2pMessage message;
    message.ParseFromString(payload);
    return message;
}

// Starts both processors and the trade's swap on each.
void StartOnBoth(const std::shared_ptr<core::trades::ITrade>& trade, SwapTestNode& maker, SwapTestNode& taker) {
    for (SwapTestNode* node : {&maker, &taker}) {
        node->processor->Start();
        node->processor->StartNewSwap(trade);
    }
}

QString Folder(const char* name) {
    return TemporaryHome() + "/swap-" + name;
}

TEST(SwapProcessorTest, TwoProcessorsOverALossyLinkCheckTheirClocksAndExchangeEveryActionOnce) {
    SimulatedTime time;
    LoopbackNetwork network(7);
    network.SetFaults({0.3, 0.3, 40});
    SwapTestNode maker(network, "maker-node", Folder("maker"), QUuid::createUuid());
    SwapTestNode taker(network, "taker-node", Folder("taker"), QUuid::createUuid());
    const auto trade = MakeScriptedTrade("trade-lossy", maker, taker);
    maker.processor->Start();
    taker.processor->Start();
    maker.processor->StartNewSwap(trade);
    taker.processor->StartNewSwap(trade);
    time.Run();

    ASSERT_TRUE(WaitForCondition([&] { return Finished(maker, "trade-lossy") && Finished(taker, "trade-lossy"); }, 120s));
    for (const SwapTestNode* node : {&maker, &taker}) {
        const CoinSwap swap = *node->StoredSwap("trade-lossy");
        EXPECT_EQ(ReceivedSteps(swap), (std::vector<int64_t>{1, 2, 3})) << node->address;
        EXPECT_TRUE(HasSwapLog(swap, "UTC time checking successfully passed")) << node->address;
        EXPECT_FALSE(swap.IsErrorMode()) << node->address;
        EXPECT_TRUE(core::swaps::coinswap::IsSendQueueEmpty(swap.GetSendQueue())) << node->address;
    }
    // The finished workers leave the processors.
    EXPECT_TRUE(WaitForCondition([&] { return maker.processor->GetSwapIds().empty() && taker.processor->GetSwapIds().empty(); }));
    EXPECT_FALSE(maker.processor->HasActiveSwaps());
    network.Stop();
}

TEST(SwapProcessorTest, AnUnacknowledgedEntryIsResentEvery30SecondsAndDroppedAfter24Hours) {
    // The clock check waits longer than the entry lives, so the swap still runs when its day ends:
    // a finished swap resends nothing at all.
    SwapTimings timings;
    timings.utc_check_timeout_ms = 90'000'000;
    SimulatedTime time(timings);
    LoopbackNetwork network;
    std::atomic<int> sends{0};
    network.SetFilter([&](const std::string&, const std::string&, const std::string& payload) {
        const GenericP2pMessage message = Envelope(payload);
        if (message.has_coin_swap_action() && message.coin_swap_action().action() == "utc-timestamp") {
            sends.fetch_add(1);
        }
        return true;
    });
    SwapTestNode taker(network, "taker-node", Folder("taker"), QUuid::createUuid());
    // The maker's node never answers: its address leads nowhere.
    const auto trade = MakeScriptedTrade("trade-silent", QUuid::createUuid(), "silent-maker", taker.client_uuid,
                                         taker.address);
    taker.processor->Start();
    taker.processor->StartNewSwap(trade);
    ASSERT_TRUE(WaitForCondition([&] { return sends.load() == 1; }));
    const int64_t created = time.Now();

    time.Set(created + 29'999);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(sends.load(), 1);
    time.Set(created + 30'000);
    ASSERT_TRUE(WaitForCondition([&] { return sends.load() == 2; }));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(sends.load(), 2);
    // Still resent a moment before its day is over ...
    time.Set(created + 86'399'999);
    ASSERT_TRUE(WaitForCondition([&] { return sends.load() == 3; }));
    // ... and dropped when it is.
    time.Set(created + 86'400'000);
    ASSERT_TRUE(WaitForCondition([&] {
        const auto swap = taker.StoredSwap("trade-silent");
        return swap && core::swaps::coinswap::IsSendQueueEmpty(swap->GetSendQueue());
    }));
    time.Set(created + 86'500'000);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(sends.load(), 3);
    // The clock check gives up at its time-out and the swap closes.
    time.Set(created + 90'000'000);
    ASSERT_TRUE(WaitForCondition([&] { return Finished(taker, "trade-silent"); }));
    const CoinSwap swap = *taker.StoredSwap("trade-silent");
    EXPECT_TRUE(HasSwapLog(swap, "UTC time checking timed out"));
    EXPECT_TRUE(swap.IsErrorMode());
    network.Stop();
}

TEST(SwapProcessorTest, ARepeatedActionIsAnsweredWithTheStoredAcknowledgementAndNeverReachesTheWorkerAgain) {
    SimulatedTime time;
    LoopbackNetwork network;
    std::mutex mutex;
    std::vector<velkor::swaps::coinswap::protocol::MessageConfirm> acks;  // the taker's answers
    std::vector<std::string> envelopes;
    std::atomic<bool> blockAcks{true};
    network.SetFilter([&](const std::string& from, const std::string&, const std::string& payload) {
        const GenericP2pMessage message = Envelope(payload);
        if (from != "taker-node" || !message.has_message_confirm()) {
            return true;
        }
        std::lock_guard lock(mutex);
        acks.push_back(message.message_confirm());
        envelopes.push_back(message.uuid());
        return !blockAcks.load();
    });
    SwapTestNode maker(network, "maker-node", Folder("maker"), QUuid::createUuid(), 1);
    SwapTestNode taker(network, "taker-node", Folder("taker"), QUuid::createUuid(), 1);
    const auto trade = MakeScriptedTrade("trade-repeat", maker, taker);
    maker.processor->Start();
    taker.processor->Start();
    maker.processor->StartNewSwap(trade);
    taker.processor->StartNewSwap(trade);

    // The taker acknowledges the maker's clock time, but the acknowledgement is lost.
    const auto firstAckOfClockTime = [&]() -> std::optional<velkor::swaps::coinswap::protocol::MessageConfirm> {
        const auto swap = maker.StoredSwap("trade-repeat");
        if (!swap || swap->GetSendQueue().messages_size() == 0) {
            return std::nullopt;
        }
        const std::string uuid = swap->GetSendQueue().messages(0).message_data().uuid();
        std::lock_guard lock(mutex);
        for (const auto& ack : acks) {
            if (ack.msg_uuid() == uuid) {
                return ack;
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(WaitForCondition([&] { return firstAckOfClockTime().has_value(); }));
    const auto first = *firstAckOfClockTime();
    size_t before = 0;
    {
        std::lock_guard lock(mutex);
        before = acks.size();
    }
    // 30 s later the maker sends it again and gets the same acknowledgement in a new envelope.
    time.Set(time.Now() + 30'000);
    ASSERT_TRUE(WaitForCondition([&] {
        std::lock_guard lock(mutex);
        return std::count_if(acks.begin(), acks.end(), [&](const auto& a) { return a.msg_uuid() == first.msg_uuid(); }) >= 2;
    }));
    {
        std::lock_guard lock(mutex);
        std::vector<size_t> repeats;
        for (size_t i = 0; i < acks.size(); ++i) {
            if (acks[i].msg_uuid() == first.msg_uuid()) {
                repeats.push_back(i);
            }
        }
        ASSERT_GE(repeats.size(), 2u);
        const auto& again = acks[repeats[1]];
        EXPECT_EQ(again.uuid(), first.uuid());
        EXPECT_EQ(again.timestamp_ms(), first.timestamp_ms());
        EXPECT_TRUE(again.confirmed());
        EXPECT_NE(envelopes[repeats[0]], envelopes[repeats[1]]);
        EXPECT_GT(acks.size(), before);
    }
    blockAcks = false;
    time.Run();
    ASSERT_TRUE(WaitForCondition([&] { return Finished(maker, "trade-repeat") && Finished(taker, "trade-repeat"); }, 60s));
    // The taker took the maker's clock time once: one clock check, passed, and one step.
    const CoinSwap swap = *taker.StoredSwap("trade-repeat");
    EXPECT_EQ(std::count_if(swap.GetSwapLogs().begin(), swap.GetSwapLogs().end(),
                            [](const auto& e) { return e.log == "UTC time checking successfully passed"; }),
              1);
    EXPECT_EQ(ReceivedSteps(swap), std::vector<int64_t>{1});
    network.Stop();
}

// A time the taker would refuse as unusable, as the serialised envelope of an action of the swap.
std::string UnusableClockTime(const std::string& swapId) {
    velkor::swaps::coinswap::protocol::CoinSwapAction forged;
    forged.set_uuid("{00000000-0000-4000-8000-000000000001}");
    forged.set_action("utc-timestamp");
    forged.set_swap_id(swapId);
    forged.set_data(R"({"timestamp-ms":"soon"})");
    GenericP2pMessage envelope;
    envelope.set_uuid(forged.uuid());
    envelope.set_type(GenericP2pMessage::CoinSwapAction);
    *envelope.mutable_coin_swap_action() = forged;
    return envelope.SerializeAsString();
}

TEST(SwapProcessorTest, ASwapEndedInErrorResendsNoUnacknowledgedActionNeitherThenNorAfterARestart) {
    SimulatedTime time;
    LoopbackNetwork network;
    std::atomic<int> takerActions{0};
    network.SetFilter([&](const std::string& from, const std::string&, std::string& payload) {
        const GenericP2pMessage message = Envelope(payload);
        if (from == "taker-node" && message.has_coin_swap_action()) {
            takerActions.fetch_add(1);
        }
        if (from != "maker-node") {
            return true;
        }
        // The maker sends a clock time the taker refuses, and every acknowledgement of the maker
        // is lost: the taker's own clock time stays unacknowledged.
        if (message.has_coin_swap_action() && message.coin_swap_action().action() == "utc-timestamp") {
            payload = UnusableClockTime("trade-error");
        }
        return !message.has_message_confirm();
    });
    SwapTestNode maker(network, "maker-node", Folder("maker"), QUuid::createUuid(), 1);
    SwapTestNode taker(network, "taker-node", Folder("taker"), QUuid::createUuid(), 1);
    StartOnBoth(MakeScriptedTrade("trade-error", maker, taker), maker, taker);
    time.Run();
    ASSERT_TRUE(WaitForCondition([&] {
        const auto swap = taker.StoredSwap("trade-error");
        return swap && swap->IsSwapFinished();
    }, 60s));
    const int atEnd = takerActions.load();
    EXPECT_GE(atEnd, 1);  // its clock time, never acknowledged
    EXPECT_TRUE(taker.StoredSwap("trade-error")->IsErrorMode());

    // Each second of real time is 100 s of swap time: more than three resend intervals.
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(takerActions.load(), atEnd);
    ASSERT_TRUE(WaitForCondition([&] { return Finished(taker, "trade-error"); }));
    EXPECT_TRUE(core::swaps::coinswap::IsSendQueueEmpty(taker.StoredSwap("trade-error")->GetSendQueue()));

    taker.processor->Stop();
    taker.processor->Start();
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(takerActions.load(), atEnd);
    EXPECT_TRUE(taker.processor->GetSwapIds().empty());
    network.Stop();
}

// Has the network count the envelopes with id `uuid` it carries (and deliver every envelope).
void CountSendsOf(LoopbackNetwork& network, const std::string& uuid, std::atomic<int>& count) {
    network.SetFilter([uuid, &count](const std::string&, const std::string&, const std::string& payload) {
        if (Envelope(payload).uuid() == uuid) {
            count.fetch_add(1);
        }
        return true;
    });
}

// The serialised envelope of a positive acknowledgement, addressed to the taker's node, of the
// message with envelope id `msgUuid`.
std::string AcknowledgementOf(const std::string& msgUuid, int64_t timestampMs) {
    GenericP2pMessage envelope;
    envelope.set_uuid(QUuid::createUuid().toString(QUuid::WithBraces).toStdString());
    envelope.set_type(GenericP2pMessage::MessageConfirm);
    auto* confirm = envelope.mutable_message_confirm();
    confirm->set_uuid(QUuid::createUuid().toString(QUuid::WithBraces).toStdString());
    confirm->set_msg_uuid(msgUuid);
    confirm->set_confirmed(true);
    confirm->set_timestamp_ms(timestampMs);
    confirm->set_address("taker-node");
    return envelope.SerializeAsString();
}

// Stores a swap of the taker with the silent maker whose send queue holds one unacknowledged
// "step" action with envelope id `uuid`, created and last sent at kStart: a swap that exchanged
// its steps, or one that ended (well or in error) before its queue was looked at again.
void StoreSwapWithAQueuedStep(SwapTestNode& taker, const std::string& swapId, const std::string& uuid, bool finished,
                              bool error) {
    CoinSwap stored(MakeScriptedTrade(swapId, QUuid::createUuid(), "silent-maker", taker.client_uuid, taker.address),
                    kStart);
    GenericP2pMessage envelope;
    envelope.set_uuid(uuid);
    envelope.set_type(GenericP2pMessage::CoinSwapAction);
    auto* action = envelope.mutable_coin_swap_action();
    action->set_uuid(uuid);
    action->set_action("step");
    action->set_swap_id(swapId);
    action->set_data(R"({"i":1})");
    core::swaps::coinswap::MessageQueue entry;
    entry.set_create_timestamp_ms(kStart);
    entry.set_send_timestamp_ms(kStart);
    entry.set_address("silent-maker");
    *entry.mutable_message_data() = envelope;
    core::swaps::coinswap::AddToSendQueue(stored.GetSendQueue(), entry);
    stored.SetStatesData("state-machine-history", "check-balance");
    stored.GetCommunication().data["test"]["sent"] = 1;  // the step of the queued entry
    if (finished) {
        stored.SetStatesData("state-machine-history", "set-finished-state");
        stored.SetStatesData("state-machine-history", "wait-send-messages");
        stored.SetCommonData("swap-is-finished", true);
    }
    stored.SetErrorMode(error);
    ASSERT_TRUE(taker.Database()->AddOrUpdateCoinSwap(stored));
}

TEST(SwapProcessorTest, AStoredSwapResendsItsQueuedActionAfterARestartUnlessItEndedInError) {
    struct Case {
        const char* name;
        bool finished;
        bool error;
        bool resent;
    };
    // A swap that ended well may have sent the action its counterparty needs to end as well.
    const std::vector<Case> cases = {
        {"running", false, false, true},
        {"finished", true, false, true},
        {"ended-in-error", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string swapId = std::string("trade-stored-") + c.name;
        SimulatedTime time;
        LoopbackNetwork network;
        const std::string uuid = "{00000000-0000-4000-8000-0000000000aa}";
        std::atomic<int> resends{0};
        CountSendsOf(network, uuid, resends);
        SwapTestNode taker(network, "taker-node", Folder(swapId.c_str()), QUuid::createUuid(), 1);
        // The maker never answers; the taker's wallet closed with its step unacknowledged, while the
        // swap exchanged its steps or after it had ended and before its queue was looked at.
        StoreSwapWithAQueuedStep(taker, swapId, uuid, c.finished, c.error);
        // The entry is due at the worker's first pass.
        time.Set(kStart + 60'000);
        taker.processor->Start();

        if (c.resent) {
            EXPECT_TRUE(WaitForCondition([&] { return resends.load() == 1; }));
            EXPECT_EQ(taker.StoredSwap(swapId)->GetSendQueue().messages_size(), 1);
        } else {
            ASSERT_TRUE(WaitForCondition([&] { return Finished(taker, swapId); }));
            time.Set(kStart + 120'000);
            std::this_thread::sleep_for(300ms);
            EXPECT_EQ(resends.load(), 0);
            EXPECT_TRUE(core::swaps::coinswap::IsSendQueueEmpty(taker.StoredSwap(swapId)->GetSendQueue()));
        }
        network.Stop();
    }
}

TEST(SwapProcessorTest, AFinishedSwapResendsAnEntryItsPeerNeverTakesAtAPaceThatDoublesUpToEightMinutes) {
    struct Case {
        const char* name;
        bool finished;
        // Seconds between two resends after the first one of the restarted worker.
        std::vector<int64_t> gaps;
    };
    // A running swap's peer may take the entry at any moment; a finished swap's peer that left its
    // wait by its own lock never will.
    const std::vector<Case> cases = {
        {"running", false, {30, 30, 30, 30}},
        {"finished", true, {60, 120, 240, 480, 480, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string swapId = std::string("trade-pace-") + c.name;
        SimulatedTime time;
        LoopbackNetwork network;
        const std::string uuid = "{00000000-0000-4000-8000-0000000000ab}";
        std::atomic<int> sends{0};
        CountSendsOf(network, uuid, sends);
        SwapTestNode taker(network, "taker-node", Folder(swapId.c_str()), QUuid::createUuid(), 1);
        StoreSwapWithAQueuedStep(taker, swapId, uuid, c.finished, false);
        int64_t last = kStart + 60'000;
        time.Set(last);
        taker.processor->Start();
        ASSERT_TRUE(WaitForCondition([&] { return sends.load() == 1; }));
        for (size_t i = 0; i < c.gaps.size(); ++i) {
            SCOPED_TRACE(i);
            const int64_t gap = c.gaps[i] * 1000;
            time.Set(last + gap - 1);
            std::this_thread::sleep_for(150ms);
            ASSERT_EQ(sends.load(), int(i) + 1);
            last += gap;
            time.Set(last);
            ASSERT_TRUE(WaitForCondition([&] { return sends.load() == int(i) + 2; }));
        }
        // Still queued: nothing but the peer's acknowledgement or the entry's age ends it.
        EXPECT_EQ(taker.StoredSwap(swapId)->GetSendQueue().messages_size(), 1);
        network.Stop();
    }
}

// The kernel's count of voluntary context switches (each a sleep that ended) of every thread of
// the process, by thread id.
std::map<std::string, long long> SleepsByThread() {
    std::map<std::string, long long> counts;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(entry.path() / "status");
        const std::string key = "voluntary_ctxt_switches:";
        for (std::string line; std::getline(status, line);) {
            if (line.rfind(key, 0) == 0) {
                counts[entry.path().filename().string()] = std::stoll(line.substr(key.size()));
            }
        }
    }
    return counts;
}

TEST(SwapProcessorTest, AProcessorWhoseOnlySwapHasFinishedSleepsWhileItsWorkerWaitsForThePeer) {
    if (!std::filesystem::exists("/proc/self/task")) {
        GTEST_SKIP() << "no per-thread counters on this system";
    }
    SimulatedTime time;
    // A cycle every millisecond if the loop ran; the worker steps five times a second.
    SwapTimings timings = SwapClock::GetTimings();
    timings.processor_cycle_ms = 1;
    timings.worker_step_ms = 200;
    SwapClock::SetTimings(timings);
    LoopbackNetwork network;
    const std::string uuid = "{00000000-0000-4000-8000-0000000000ac}";
    std::atomic<int> sends{0};
    CountSendsOf(network, uuid, sends);
    SwapTestNode taker(network, "taker-node", Folder("taker"), QUuid::createUuid(), 1);
    StoreSwapWithAQueuedStep(taker, "trade-idle", uuid, true, false);
    time.Set(kStart + 60'000);
    taker.processor->Start();
    ASSERT_TRUE(WaitForCondition([&] { return sends.load() == 1; }));
    EXPECT_FALSE(taker.processor->HasActiveSwaps());

    const auto before = SleepsByThread();
    std::this_thread::sleep_for(500ms);
    long long most = 0;
    for (const auto& [id, count] : SleepsByThread()) {
        const auto earlier = before.find(id);
        most = std::max(most, count - (earlier != before.end() ? earlier->second : 0));
    }
    EXPECT_LT(most, 50);
    // The worker still resends (a minute later at its slower pace), and goes once the peer takes
    // the entry.
    time.Set(kStart + 120'000);
    EXPECT_TRUE(WaitForCondition([&] { return sends.load() == 2; }));
    LoopbackGateway maker(network, "silent-maker");
    maker.SendDirect(AcknowledgementOf(uuid, time.Now()), "taker-node");
    EXPECT_TRUE(WaitForCondition([&] { return taker.processor->GetSwapIds().empty(); }));
    network.Stop();
}

TEST(SwapProcessorTest, ActionsOfAnyoneButTheCounterpartyAndItsActionsOnTheSharedTopicAreDropped) {
    using Deliver = std::function<void(LoopbackNetwork&, SwapTestNode&, const std::string&)>;
    const std::vector<std::pair<std::string, Deliver>> cases = {
        {"another node's direct message",
         [](LoopbackNetwork& network, SwapTestNode&, const std::string& bytes) {
             LoopbackGateway intruder(network, "intruder-node");
             const int sentBefore = network.SentCount();
             intruder.SendDirect(bytes, "taker-node");
             ASSERT_TRUE(WaitForCondition([&] { return network.SentCount() > sentBefore; }));
         }},
        // Signed by the maker's key, but read from the topic every node reads.
        {"the maker's message on the shared topic",
         [](LoopbackNetwork&, SwapTestNode& taker, const std::string& bytes) {
             taker.processor->OnP2PMessage(P2PMessage{bytes, "maker-node", false});
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [name, deliver] = cases[i];
        SCOPED_TRACE(name);
        const std::string suffix = std::to_string(i);
        SimulatedTime time;
        LoopbackNetwork network;
        // The maker's real messages are held back until the forged one has arrived.
        std::atomic<bool> holdMaker{true};
        network.SetFilter([&](const std::string& from, const std::string&, const std::string&) {
            return from != "maker-node" || !holdMaker.load();
        });
        SwapTestNode maker(network, "maker-node", Folder(("maker" + suffix).c_str()), QUuid::createUuid(), 1);
        SwapTestNode taker(network, "taker-node", Folder(("taker" + suffix).c_str()), QUuid::createUuid(), 1);
        const std::string swapId = "trade-forged-" + suffix;
        const auto trade = MakeScriptedTrade(swapId, maker, taker);
        maker.processor->Start();
        taker.processor->Start();
        maker.processor->StartNewSwap(trade);
        taker.processor->StartNewSwap(trade);
        ASSERT_TRUE(WaitForCondition([&] {
            const auto swap = taker.StoredSwap(swapId);
            return swap && swap->GetSendQueue().messages_size() > 0;
        }));

        deliver(network, taker, UnusableClockTime(swapId));
        std::this_thread::sleep_for(200ms);

        holdMaker = false;
        time.Run();
        ASSERT_TRUE(WaitForCondition([&] { return Finished(maker, swapId) && Finished(taker, swapId); }, 60s));
        const CoinSwap swap = *taker.StoredSwap(swapId);
        EXPECT_FALSE(HasSwapLog(swap, "Invalid data"));
        EXPECT_TRUE(HasSwapLog(swap, "UTC time checking successfully passed"));
        network.Stop();
    }
}

TEST(SwapProcessorTest, AnAcknowledgementCountsOnlyFromTheAddressTheEntryWentTo) {
    SimulatedTime time;
    LoopbackNetwork network;
    std::atomic<int> sends{0};
    network.SetFilter([&](const std::string& from, const std::string&, const std::string&) {
        if (from == "taker-node") {
            sends.fetch_add(1);
        }
        return true;
    });
    SwapTestNode taker(network, "taker-node", Folder("taker"), QUuid::createUuid());
    // The maker takes part only through the acknowledgement the test sends in its name.
    LoopbackGateway maker(network, "silent-maker");
    LoopbackGateway intruder(network, "intruder-node");
    const auto trade = MakeScriptedTrade("trade-ack", QUuid::createUuid(), "silent-maker", taker.client_uuid,
                                         taker.address);
    taker.processor->Start();
    taker.processor->StartNewSwap(trade);
    std::string uuid;
    ASSERT_TRUE(WaitForCondition([&] {
        const auto swap = taker.StoredSwap("trade-ack");
        if (!swap || swap->GetSendQueue().messages_size() != 1) {
            return false;
        }
        uuid = swap->GetSendQueue().messages(0).message_data().uuid();
        return true;
    }));
    const auto acknowledge = [&](LoopbackGateway& from) { from.SendDirect(AcknowledgementOf(uuid, time.Now()), "taker-node"); };
    const auto queued = [&] {
        const auto swap = taker.StoredSwap("trade-ack");
        return swap ? swap->GetSendQueue().messages_size() : -1;
    };

    // Another node's acknowledgement leaves the entry queued: it is still resent, twice.
    acknowledge(intruder);
    for (int resends = 1; resends <= 2; ++resends) {
        const int before = sends.load();
        time.Set(time.Now() + 30'000);
        ASSERT_TRUE(WaitForCondition([&] { return sends.load() > before; })) << resends;
        EXPECT_EQ(queued(), 1) << resends;
    }
    // The same acknowledgement from the node it went to ends it.
    acknowledge(maker);
    EXPECT_TRUE(WaitForCondition([&] { return queued() == 0; }));
    network.Stop();
}

TEST(SwapProcessorTest, AnAcknowledgementNoQueueAsksForIsDroppedTenMinutesAfterItCame) {
    SimulatedTime time;
    LoopbackNetwork network;
    SwapTestNode taker(network, "taker-node", Folder("taker"), QUuid::createUuid());
    LoopbackGateway maker(network, "maker-node");
    taker.processor->Start();
    // Acknowledgements of nothing the taker sent: second copies of doubled ones, or made up.
    int made = 0;
    const auto acknowledge = [&] {
        const std::string msgUuid =
            "{00000000-0000-4000-8000-" + QString::number(++made).rightJustified(12, '0').toStdString() + "}";
        maker.SendDirect(AcknowledgementOf(msgUuid, time.Now()), "taker-node");
    };
    const auto kept = [&](size_t count) {
        return WaitForCondition([&] { return taker.processor->KeptConfirmCount() == count; });
    };
    for (int i = 0; i < 3; ++i) {
        acknowledge();
    }
    ASSERT_TRUE(kept(3));
    time.Set(kStart + 599'999);
    acknowledge();
    ASSERT_TRUE(kept(4));
    // The next one to come finds the three first ones ten minutes old.
    time.Set(kStart + 660'000);
    acknowledge();
    EXPECT_TRUE(kept(2));
    network.Stop();
}

TEST(SwapProcessorTest, AProcessorRegistersTheTypesItsQueuedSignalsCarry) {
    const std::vector<const char*> names = {
        "velkor::swaps::coinswap::protocol::CoinSwapAction", "velkor::swaps::coinswap::protocol::GenericP2pMessage",
        "velkor::swaps::coinswap::protocol::MessageConfirm", "velkor::core::swaps::coinswap::CoinSwap",
        "velkor::core::swaps::SwapRoadMap"};
    for (const char* name : names) {
        if (QMetaType::fromName(name).isValid()) {
            GTEST_SKIP() << name << " was registered by an earlier test of this process";
        }
    }
    const core::swaps::coinswap::SwapProcessor processor(nullptr, nullptr);
    for (const char* name : names) {
        EXPECT_TRUE(QMetaType::fromName(name).isValid()) << name;
    }
}

TEST(SwapProcessorTest, StopWritesEveryRunningSwapBeforeItsWorkerGoes) {
    SimulatedTime time;
    LoopbackNetwork network;
    SwapTestNode taker(network, "taker-node", Folder("taker"), QUuid::createUuid());
    const auto trade = MakeScriptedTrade("trade-stop", QUuid::createUuid(), "silent-maker", taker.client_uuid,
                                         taker.address);
    taker.processor->Start();
    taker.processor->StartNewSwap(trade);
    ASSERT_TRUE(WaitForCondition([&] {
        const auto swap = taker.StoredSwap("trade-stop");
        return swap && swap->GetSendQueue().messages_size() == 1;
    }));
    // Something else wrote an older state of the swap meanwhile.
    ASSERT_TRUE(taker.Database()->AddOrUpdateCoinSwap(CoinSwap(trade, kStart)));
    taker.processor->Stop();
    EXPECT_TRUE(taker.processor->GetSwapIds().empty());
    const CoinSwap stored = *taker.StoredSwap("trade-stop");
    EXPECT_EQ(stored.GetSendQueue().messages_size(), 1);
    EXPECT_TRUE(stored.GetStatesData("state-machine-history").has_value());
    network.Stop();
}

TEST(SwapProcessorTest, RepeatedConnectedReportsSendEachEnvelopeOnce) {
    SimulatedTime time;
    LoopbackNetwork network;
    std::atomic<int> clockTimes{0};
    network.SetFilter([&](const std::string&, const std::string&, const std::string& payload) {
        const GenericP2pMessage message = Envelope(payload);
        if (message.has_coin_swap_action() && message.coin_swap_action().action() == "utc-timestamp") {
            clockTimes.fetch_add(1);
        }
        return false;
    });
    SwapTestNode taker(network, "taker-node", Folder("taker"), QUuid::createUuid());
    SwapTestNode maker(network, "maker-node", Folder("maker"), QUuid::createUuid());
    taker.gateway->ReportStatus(P2PNetworkStatus::Disconnected);
    taker.gateway->ReportStatus(P2PNetworkStatus::Connected);
    taker.gateway->ReportStatus(P2PNetworkStatus::Connected);
    taker.processor->Start();
    taker.processor->StartNewSwap(MakeScriptedTrade("trade-once", maker, taker));
    ASSERT_TRUE(WaitForCondition([&] { return clockTimes.load() >= 1; }));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(clockTimes.load(), 1);
    network.Stop();
}

TEST(SwapProcessorTest, ANewTradeWithTheIdOfAStoredSwapIsRefusedAndTheRecordKept) {
    SimulatedTime time;
    LoopbackNetwork network;
    SwapTestNode maker(network, "maker-node", Folder("maker"), QUuid::createUuid(), 1);
    SwapTestNode taker(network, "taker-node", Folder("taker"), QUuid::createUuid(), 1);
    const auto trade = MakeScriptedTrade("trade-twice", maker, taker);
    maker.processor->Start();
    taker.processor->Start();
    maker.processor->StartNewSwap(trade);
    taker.processor->StartNewSwap(trade);
    time.Run();
    ASSERT_TRUE(WaitForCondition([&] { return Finished(maker, "trade-twice") && Finished(taker, "trade-twice"); }, 120s));
    ASSERT_TRUE(WaitForCondition([&] { return maker.processor->GetSwapIds().empty(); }));

    // A peer proposes a trade of the same id: the ended swap's record stays as it was, and no swap
    // runs for the newcomer, neither now nor after a restart of the processor.
    const auto again = MakeScriptedTrade("trade-twice", maker.client_uuid, maker.address, QUuid::createUuid(),
                                         "another-node");
    for (int run = 0; run < 2; ++run) {
        maker.processor->StartNewSwap(again);
        EXPECT_FALSE(WaitForCondition([&] { return !maker.processor->GetSwapIds().empty(); }, 500ms)) << run;
        const auto stored = maker.StoredSwap("trade-twice");
        ASSERT_TRUE(stored.has_value());
        EXPECT_TRUE(stored->IsStateMachineFinished()) << run;
        EXPECT_EQ(stored->GetTrade()->GetTakerOrder()->GetMaker().network_address, taker.address) << run;
        maker.processor->Stop();
        maker.processor->Start();
    }
}

TEST(SwapProcessorTest, StatusChangesWhileAndAfterTheProcessorCloseReachNothingOfIt) {
    // The relay node still runs while the wallet closes and reports every change of its peers;
    // a report reaching the processor's freed memory shows as a crash here or as an error of the
    // address sanitizer's run.
    SimulatedTime time;
    LoopbackNetwork network;
    SwapTestNode taker(network, "taker-node", Folder("taker"), QUuid::createUuid());
    taker.processor->Start();
    std::atomic<bool> reporting{true};
    std::atomic<int> reports{0};
    std::thread relay([&] {
        while (reporting.load()) {
            taker.gateway->ReportStatus(reports.fetch_add(1) % 2 == 0 ? P2PNetworkStatus::Connected
                                                                      : P2PNetworkStatus::Disconnected);
        }
    });
    const auto reached = [&](int count) {
        return WaitForCondition([&] { return reports.load() >= count; });
    };
    EXPECT_TRUE(reached(200));
    // As the wallet closes: no message reaches the processor any more, then it goes.
    taker.relay->UnregisterReceiver(taker.processor.get());
    taker.processor.reset();
    EXPECT_TRUE(reached(reports.load() + 200));
    reporting = false;
    relay.join();
    network.Stop();
}

TEST(SwapProcessorTest, AStoredSwapThatCannotResumeIsSkippedAndTheOthersResume) {
    SimulatedTime time;
    LoopbackNetwork network;
    SwapTestNode taker(network, "taker-node", Folder("taker"), QUuid::createUuid());
    SwapTestNode maker(network, "maker-node", Folder("maker"), QUuid::createUuid());
    CoinSwap broken(MakeScriptedTrade("trade-broken", maker, taker), kStart);
    broken.SetStatesData("state-machine-history", 42);
    CoinSwap fine(MakeScriptedTrade("trade-fine", maker, taker), kStart);
    fine.SetStatesData("state-machine-history", "start");
    ASSERT_TRUE(taker.Database()->AddOrUpdateCoinSwap(broken));
    ASSERT_TRUE(taker.Database()->AddOrUpdateCoinSwap(fine));
    taker.processor->Start();
    ASSERT_TRUE(WaitForCondition([&] { return taker.processor->GetSwapIds() == std::vector<std::string>{"trade-fine"}; }));
    // The resumed swap went on from where it stood.
    ASSERT_TRUE(WaitForCondition([&] {
        const auto swap = taker.StoredSwap("trade-fine");
        return swap && swap->GetCommonData("state-machine-restore-state") == nlohmann::json("start");
    }));
    network.Stop();
}

}  // namespace
}  // namespace velkor::test
