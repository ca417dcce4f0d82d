/*
 * Checks how a node answers a peer's request to trade against one of its own orders, and that a
 * failing background task reaches the log. The recorder below the order controller hands sent and
 * deleted orders back to it as coming from node 04me. Ask sends one request and waits for the
 * answer; the tests then compare answers, counted trades and the amount left in the order. The
 * last test stands apart and reads a log file from a temporary folder.
 */
#include "OrderBookFixtures.h"
#include "PipelineRecorders.h"
#include "ScriptedComSender.h"

#include "app/utils/Log.h"
#include "core/orderservice_distributed/DetachedTasks.h"
#include "core/orderservice_distributed/MatchNegotiator.h"
#include "core/orderservice_distributed/OrderTransmitController.h"
#include "core/trades/ITrade.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace velkor::test::match_negotiator_test {

using namespace velkor::orderservice_distributed;
using namespace std::chrono_literals;
using velkor::core::orders::OrderOperation;
using velkor::core::orders::OrderPtr;

namespace {

// Keeps repeated ids too, so reporting one trade twice would raise the count. The mutex lets a
// report come from another thread while Count reads.
struct TradeCount : INewTradeListener {
    void OnNewTrade(velkor::core::trades::TradePtr trade) override {
        std::lock_guard lock(mutex);
        ids.push_back(trade->GetId());
    }
    size_t Count() {
        std::lock_guard lock(mutex);
        return ids.size();
    }
    std::mutex mutex;
    std::vector<std::string> ids;
};

class MatchNegotiatorTest : public ::testing::Test {
protected:
    MatchNegotiatorTest() : own(next, 5s), negotiator(&sender, &own, &notifier, tables.pairs) {
        // Set before SendOrders below, so that the first order is echoed to the controller as
        // well.
        next.onSend = [this](const velkor::core::orders::Orders& orders, bool isAmend) {
            own.OnOrdersAdded("04me", orders, isAmend);
        };
        next.onDelete = [this](const std::vector<std::string>& ids) { own.OnOrdersDeleted("04me", ids); };
        mine = tables.Order(OrderOperation::Buy, "mine", "10", "1", "0.01", "me", "04me");
        own.SendOrders({mine}, false);
        negotiator.RegisterListener(&trades);
    }

    // A peer's request to sell into this node's buy.
    MatchCandidate Request(char tag, const char* amount, const std::string& taker = "04peer") const {
        // The tag makes up the match id, so two calls with one tag ask about the same match. The
        // sell offers 20 at 0.009 against a buy of 10 at 0.01, so neither the price nor the
        // taker's amount stands in the way. The match price is the maker's, 0.01.
        const OrderPtr sell = tables.Order(OrderOperation::Sell, std::string("s") + tag, "20", "1", "0.009", "peer", taker);
        return {std::string(32, tag), mine, sell, float100_t(amount), float100_t("0.01")};
    }
    ConfirmationState Ask(const std::string& sender, const MatchCandidate& candidate) {
        // The future has to be taken first, since the promise is moved into the negotiator.
        std::promise<MatchAnswer> promise;
        auto future = promise.get_future();
        negotiator.OnMatchConfirmationRequest(sender, candidate, std::move(promise));
        EXPECT_EQ(future.wait_for(10s), std::future_status::ready);
        const MatchAnswer answer = future.get();
        EXPECT_EQ(answer.first, candidate.id);
        return answer.second;
    }

    velkor::test::OrderBookTables tables;
    velkor::test::SentRecorder next;
    OrderTransmitController own;
    velkor::test::ScriptedComSender sender;
    Notifier<IMatchStateChangeNotificationListener> notifier;
    TradeCount trades;
    OrderPtr mine;
    // Declared last, so it is built after and destroyed before the objects whose addresses it was
    // given.
    MatchNegotiator negotiator;
};

}  // namespace

TEST_F(MatchNegotiatorTest, ARepeatedRequestGetsTheSameAnswerAndNeverASecondTrade) {
    const MatchCandidate request = Request('a', "3");
    EXPECT_EQ(Ask("04peer", request), ConfirmationState::Confirmed);
    EXPECT_EQ(Ask("04peer", request), ConfirmationState::Confirmed);
    EXPECT_EQ(trades.Count(), 1u);
    // 10 less 3, once; a second trade for the repeated request would leave 4.
    EXPECT_EQ(own.GetOrder("mine")->GetAlphaAsset().current_amount, 7);
    // The id of that trade with other terms is refused, and the trade and order stay as they are.
    EXPECT_EQ(Ask("04peer", Request('a', "2")), ConfirmationState::Rejected);
    EXPECT_EQ(trades.Count(), 1u);
    EXPECT_EQ(own.GetOrder("mine")->GetAlphaAsset().current_amount, 7);

    // 8 is within the original 10 but above the 7 that are left, so the request has to be judged
    // by the remaining amount.
    const MatchCandidate tooMuch = Request('b', "8");
    EXPECT_EQ(Ask("04peer", tooMuch), ConfirmationState::Rejected);
    EXPECT_EQ(Ask("04peer", tooMuch), ConfirmationState::Rejected);
    EXPECT_EQ(trades.Count(), 1u);
}

TEST_F(MatchNegotiatorTest, OnlyTheTakersNodeMayAskAndOnlyAboutAnOwnOrder) {
    // Another node asks in the taker's name: refused, nothing traded, no group made.
    EXPECT_EQ(Ask("04forger", Request('a', "3")), ConfirmationState::Rejected);
    EXPECT_EQ(Ask("", Request('b', "3")), ConfirmationState::Rejected);
    // The maker order bears this node's key but was never sent through the controller, which
    // therefore does not know it.
    MatchCandidate unknown = Request('c', "3");
    unknown.makerOrder = tables.Order(OrderOperation::Buy, "gone", "10", "1", "0.01", "me", "04me");
    EXPECT_EQ(Ask("04peer", unknown), ConfirmationState::Rejected);
    EXPECT_EQ(negotiator.GroupCount(), 0u);
    EXPECT_EQ(trades.Count(), 0u);

    // Filling the order removes its group; a later request finds no order.
    EXPECT_EQ(Ask("04peer", Request('d', "10")), ConfirmationState::Confirmed);
    EXPECT_EQ(own.GetOrder("mine"), nullptr);
    EXPECT_EQ(negotiator.GroupCount(), 0u);
    EXPECT_EQ(Ask("04peer", Request('e', "1")), ConfirmationState::Rejected);
    EXPECT_EQ(trades.Count(), 1u);
}

// A task that fails is written to the order channel's file at error level, not to the console
// alone, and the tasks beside it still run and are waited for.
TEST(DetachedTasks, ATaskThatThrowsIsLoggedToTheOrderChannelAndTheOthersStillRun) {
    const QTemporaryDir folder;
    velkor::SetupLogging(3, folder.path().toStdString());
    // Lives outside the block because a task holds a reference to it; atomic because that task may
    // run on another thread.
    std::atomic<int> ran{0};
    {
        DetachedTasks tasks;
        // The failing task goes first, so the count of 1 below shows that its exception did not
        // stop the next one.
        tasks.Run([] { throw std::runtime_error("the peer's answer is unreadable"); });
        tasks.Run([&ran] { ++ran; });
        tasks.WaitForAll();
    }
    velkor::ResetLogging();
    EXPECT_EQ(ran.load(), 1);
    QFile log(folder.filePath("orderservice.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(" ERROR [")) << text.toStdString();
    EXPECT_TRUE(text.contains("the peer's answer is unreadable")) << text.toStdString();
}
}  // namespace velkor::test::match_negotiator_test
