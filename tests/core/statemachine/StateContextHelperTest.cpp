/*
 * Drives one swap's helper on a real worker, wallet and context, and checks what it leaves in the
 * swap record, the maker's store and the outgoing queue. The test, worker, context and helper
 * share one swap object, so a change made through the helper shows in the swap at once, while
 * StoredSwap shows what reached the store. Time comes from a clock the test moves by hand, which
 * makes the interval and timestamp checks exact. Only the last test waits in real time.
 */
#include "support/LoopbackNetwork.h"
#include "support/SwapTestNode.h"

#include "app/utils/WalletRunState.h"
#include "common/FastWalletKey.h"
#include "common/TempHome.h"
#include "core/statemachine/IState.h"
#include "core/statemachine/IStateMachine.h"
#include "core/statemachine/swaps/coinswap/Context.h"
#include "core/statemachine/swaps/coinswap/StateContextHelper.h"
#include "core/statemachine/swaps/coinswap/SwapSignalProvider.h"
#include "core/statemachine/swaps/coinswap/v1/WorkerCreatorBtcBtc.h"
#include "core/swaps/coinswap/SwapClock.h"
#include "core/swaps/coinswap/SwapWorker.h"
#include "protocol/coin-swap-action.pb.h"
#include "protocol/coin-swap-msg-queue.pb.h"

#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <thread>

namespace velkor::test {
namespace {

using core::statemachine::swaps::coinswap::Context;
using core::statemachine::swaps::coinswap::StateContextHelper;
using core::swaps::coinswap::CoinSwap;
using core::swaps::coinswap::SwapClock;
using core::swaps::coinswap::SwapWorker;
using core::statemachine::swaps::coinswap::SwapSignalProvider;
using PointState = core::swaps::SwapRoadPoint::State;

// The comma expression runs UseFastWalletKey() while the globals are initialised, before a test
// body runs. Nothing reads the constant; true only gives it a value.
[[maybe_unused]] const bool kFastKey = (UseFastWalletKey(), true);

// A maker's and a taker's node and, on one of them, a helper over a swap of their trade.
struct HelperFixture {
    // Milliseconds. Atomic, so the clock callback may read it from another thread while the test
    // moves it. As the first member it is destroyed last, after the nodes.
    std::atomic<int64_t> now{1'800'000'000'000};
    // Declared before the nodes, which are built on it, and so destroyed after them.
    LoopbackNetwork network;
    SwapTestNode maker{network, "maker-node", TemporaryHome() + "/maker", QUuid::createUuid()};
    SwapTestNode taker{network, "taker-node", TemporaryHome() + "/taker", QUuid::createUuid()};
    std::shared_ptr<CoinSwap> swap = std::make_shared<CoinSwap>(MakeScriptedTrade("swap", maker, taker), 1);
    std::unique_ptr<SwapWorker> worker;
    std::shared_ptr<Context> context;
    std::unique_ptr<StateContextHelper> helper;

    // onMaker only picks whose processor and wallet the worker and context get; the swap is made
    // from the same two nodes either way.
    explicit HelperFixture(bool onMaker = true) {
        // The clock is global and the callback holds this. With two fixtures alive, the one built
        // last supplies the time for both.
        SwapClock::SetClock([this] { return now.load(); });
        SwapTestNode& node = onMaker ? maker : taker;
        worker = std::make_unique<SwapWorker>(node.processor.get(), swap);
        context = std::make_shared<Context>(worker.get(), node.wallet.get(), swap, nullptr);
        helper = std::make_unique<StateContextHelper>(context);
    }
    ~HelperFixture() {
        // As a worker does with its own context: a cached sub machine's states hold the context.
        context->sub_state_machines.clear();
        // The worker goes while the network and its node are still up. The clock callback is taken
        // out last, since it would otherwise point into a destroyed fixture.
        worker.reset();
        network.Stop();
        SwapClock::SetClock(nullptr);
    }
};

TEST(StateContextHelperTest, AttemptCountersStopAtTheirLimit) {
    HelperFixture f;
    for (int i = 0; i < 5; ++i) {
        // Checking does not count, only IncrementAttempts does. With a limit of 5 the checks see 0
        // to 4 and pass; the sixth sees 5 and fails.
        EXPECT_TRUE(f.helper->CheckAttempts("alice", "fund", 5, *f.swap)) << i;
        // The increment saves the record too: the test never calls UpdateDatabase, yet the store
        // holds 5 at the end.
        f.helper->IncrementAttempts("alice", "fund", *f.swap);
    }
    EXPECT_FALSE(f.helper->CheckAttempts("alice", "fund", 5, *f.swap));
    // A limit of 0 refuses even the first attempt. Bob's counter is apart from alice's though the
    // action is the same, and it reads as the number 0, not null.
    EXPECT_FALSE(f.helper->CheckAttempts("bob", "fund", 0, *f.swap));
    EXPECT_EQ(f.swap->GetCommonData("attempt::bob::fund"), nlohmann::json(0));
    EXPECT_EQ(f.swap->GetCommonData("attempt::alice::fund"), nlohmann::json(5));
    // Counters are part of the saved record.
    EXPECT_EQ(f.maker.StoredSwap("swap")->GetCommonData("attempt::alice::fund"), nlohmann::json(5));
}

TEST(StateContextHelperTest, IntervalsPassOnFirstUseThenOncePerIntervalEitherWayInTime) {
    HelperFixture f;
    // The first check has no earlier time to compare with, so it passes and marks the present
    // time, T.
    EXPECT_TRUE(f.helper->CheckInterval("bob", "scan", 10'000, *f.swap));
    EXPECT_FALSE(f.helper->CheckInterval("bob", "scan", 10'000, *f.swap));
    f.now += 9'999;
    // A refused check must not move the mark. If it did, the check 1 ms later would see a gap of 1
    // instead of 10'000 and fail too.
    EXPECT_FALSE(f.helper->CheckInterval("bob", "scan", 10'000, *f.swap));
    f.now += 1;
    EXPECT_TRUE(f.helper->CheckInterval("bob", "scan", 10'000, *f.swap));
    // A clock set back counts like one set forward.
    f.now -= 10'000;
    // The last pass marked T + 10'000 and the clock is back at T. The distance of 10'000 counts
    // without its sign, so a clock set back cannot block the action for long.
    EXPECT_TRUE(f.helper->CheckInterval("bob", "scan", 10'000, *f.swap));
    // An interval of zero or less never holds anything back, even with no time gone by.
    EXPECT_TRUE(f.helper->CheckInterval("bob", "scan", 0, *f.swap));
    EXPECT_TRUE(f.helper->CheckInterval("bob", "scan", -5, *f.swap));
}

TEST(StateContextHelperTest, ActionDataParsesLenientlyButNeverAsNothing) {
    HelperFixture f;
    // Empty text, a bare null and cut-off JSON are refused. An empty object or array is still
    // data, and comments are skipped.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false}, {"null", false}, {"{\"a\":", false}, {"{}", true}, {"[]", true}, {"/* note */ {\"a\":1}", true},
    };
    for (const auto& [text, parses] : cases) {
        velkor::swaps::coinswap::protocol::CoinSwapAction action;
        action.set_data(text);
        // A value that none of the inputs parses to, so any write to out by a failed parse would
        // show.
        nlohmann::json out = "untouched";
        EXPECT_EQ(f.helper->ParseActionData(action, out), parses) << text;
        if (!parses) {
            EXPECT_EQ(out, "untouched") << text;
        }
    }
}

TEST(StateContextHelperTest, EachSideFindsItsOwnAndTheCounterpartysAddress) {
    // Both fixtures describe the same trade; only the node behind the helper differs. With false,
    // GetPeerAddress gives that node's own address.
    HelperFixture onMaker(true);
    EXPECT_EQ(onMaker.helper->GetPeerAddress(*onMaker.swap, false), "maker-node");
    EXPECT_EQ(onMaker.helper->GetCounterpartyAddress(*onMaker.swap), "taker-node");
    HelperFixture onTaker(false);
    EXPECT_EQ(onTaker.helper->GetPeerAddress(*onTaker.swap, false), "taker-node");
    EXPECT_EQ(onTaker.helper->GetCounterpartyAddress(*onTaker.swap), "maker-node");
}

TEST(StateContextHelperTest, ActionsAreQueuedAndSavedInSendingOrderUnderNewIds) {
    HelperFixture f;
    f.helper->PeerTwoPeerSend({{"n", 1}}, "first", *f.swap);
    f.helper->PeerTwoPeerSend({{"n", 2}}, "second", *f.swap);
    // A named copy, because a and b below are references into its queue.
    const CoinSwap stored = *f.maker.StoredSwap("swap");
    ASSERT_EQ(stored.GetSendQueue().messages_size(), 2);
    const auto& a = stored.GetSendQueue().messages(0);
    const auto& b = stored.GetSendQueue().messages(1);
    EXPECT_EQ(a.message_data().coin_swap_action().action(), "first");
    EXPECT_EQ(b.message_data().coin_swap_action().action(), "second");
    EXPECT_EQ(a.message_data().coin_swap_action().data(), R"({"n":1})");
    EXPECT_NE(a.message_data().uuid(), b.message_data().uuid());
    EXPECT_EQ(a.message_data().uuid(), a.message_data().coin_swap_action().uuid());
    // The 36 characters of a UUID with its hyphens, plus the two braces QUuid puts around its
    // text.
    EXPECT_EQ(a.message_data().uuid().size(), 38u);
    EXPECT_EQ(a.address(), "taker-node");
    EXPECT_EQ(a.create_timestamp_ms(), f.now.load());
    EXPECT_FALSE(a.maybe_skipped());
}

TEST(StateContextHelperTest, PublishedAndSavedCopiesKeepTheRoadMapTheyWereMadeWith) {
    HelperFixture f;
    f.context->signal_provider = std::make_shared<SwapSignalProvider>();
    f.swap->GetRoadMap() = *core::statemachine::swaps::coinswap::v1::WorkerCreatorBtcBtc().InitSwapProgress();
    std::vector<CoinSwap> published;
    // A lambda connected without a receiver object is called directly, so the copy is in published
    // when EmitSwapUpdated returns. push_back copies the record; a road map shared between copies
    // would let the later change show through.
    QObject::connect(f.context->signal_provider.get(), &SwapSignalProvider::SwapUpdated,
                     [&](const CoinSwap& swap) { published.push_back(swap); });
    f.helper->EmitSwapUpdated(*f.swap);
    ASSERT_TRUE(f.helper->UpdateDatabase(*f.swap));
    ASSERT_EQ(published.size(), 1u);

    // The worker's thread goes on changing the record; what the views and the store got stays.
    ASSERT_TRUE(f.swap->GetRoadMap().SetPointStates({{"start", PointState::Previous}, {"fund", PointState::Current}}));
    // Taken after the live record changed, yet it must show the states from UpdateDatabase: the
    // snapshot is what was last saved, not a view of the live swap.
    const CoinSwap saved = f.worker->GetSnapshot();
    for (const CoinSwap* copy : std::vector<const CoinSwap*>{&published[0], &saved}) {
        EXPECT_EQ(copy->GetRoadMap().FindPoint("start")->GetState(), PointState::Current);
        EXPECT_EQ(copy->GetRoadMap().FindPoint("fund")->GetState(), PointState::Next);
    }
    EXPECT_EQ(f.swap->GetRoadMap().FindPoint("fund")->GetState(), PointState::Current);
}

TEST(StateContextHelperTest, SubMachinesAreMadeOncePerNameAndSuffixAndRestoredFromTheRecord) {
    HelperFixture f;
    // Machines are cached in the context under name plus suffix, so the same request gives the
    // same object and "-2" gives a second machine of the same kind.
    const auto check = f.helper->GetStateMachine("utc-time-check-sm");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(f.helper->GetStateMachine("utc-time-check-sm"), check);
    const auto other = f.helper->GetStateMachine("utc-time-check-sm", std::string("-2"));
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, check);
    EXPECT_EQ(f.helper->GetStateMachine("no-such-machine"), nullptr);

    // A swap that stopped in "wait-timestamp" gets its check back there, with no new history.
    auto resumed = std::make_shared<CoinSwap>(*f.swap);
    resumed->SetSubStateMachineData("utc-time-check-sm", "state-machine-current-state", "wait-timestamp");
    // A second context over a copied record starts with an empty cache, so the machine has to be
    // built from what the record says.
    const auto context = std::make_shared<Context>(f.worker.get(), f.maker.wallet.get(), resumed, nullptr);
    StateContextHelper helper(context);
    const auto restored = helper.GetStateMachine("utc-time-check-sm");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetCurrentState()->GetName(), "wait-timestamp");
    EXPECT_FALSE(resumed->GetStateData().at("sub-sm-states").at("utc-time-check-sm").contains("states"));
    resumed->SetSubStateMachineData("utc-time-check-sm-x", "state-machine-current-state", "no-such-state");
    // The suffix is part of the record's key, so "-x" reads the entry set just above. A saved
    // state the machine does not have gives null rather than a machine started afresh.
    EXPECT_EQ(helper.GetStateMachine("utc-time-check-sm", std::string("-x")), nullptr);
    // The fixture clears only its own context. Left alone, this one and its cached machine would
    // keep each other alive.
    context->sub_state_machines.clear();
}

TEST(StateContextHelperTest, AWaitEndsSoonAfterTheWalletStops) {
    HelperFixture f;
    const std::string walletId = f.maker.wallet->GetWalletId().text;
    const auto start = std::chrono::steady_clock::now();
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        velkor::utils::WalletRunState::SetStopping(walletId, true);
    });
    // The stop comes after 300 ms. The bound of 2500 ms leaves room for a slow machine but is well
    // below 5000, so a wait that ran its full length would fail.
    f.helper->WaitFor(5000, 1000);
    // Joined before the flag is cleared below, or the thread could set it again afterwards. The
    // flag is global, so it must not stay set.
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    velkor::utils::WalletRunState::SetStopping(walletId, false);
}

}  // namespace
}  // namespace velkor::test
