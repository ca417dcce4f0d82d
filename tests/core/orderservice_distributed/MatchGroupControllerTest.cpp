#include "OrderBookFixtures.h"
#include "PipelineRecorders.h"
#include "ScriptedComSender.h"

#include "app/utils/ThreadPool.h"
#include "core/coins/Coin.h"
#include "core/orderservice_distributed/MatchGroupController.h"
#include "core/orderservice_distributed/OrderTransmitController.h"
#include "core/trades/ITrade.h"

#include <gtest/gtest.h>

#include <thread>

namespace velkor::test::match_group_controller_test {

using namespace velkor::orderservice_distributed;
using namespace std::chrono_literals;
using velkor::core::orders::OrderOperation;
using velkor::core::orders::OrderPtr;
using velkor::test::Eventually;
using velkor::test::ScriptedComSender;

namespace {

// What the group reports from the pool's threads, read on the test's thread.
template <typename T>
class Reported {
public:
    void Add(T item) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    std::vector<T> Items() {
        std::lock_guard lock(mutex_);
        return items_;
    }

private:
    std::mutex mutex_;
    std::vector<T> items_;
};

struct TradeRecorder : INewTradeListener {
    void OnNewTrade(velkor::core::trades::TradePtr trade) override { made.Add(std::move(trade)); }
    std::vector<velkor::core::trades::TradePtr> Trades() { return made.Items(); }
    Reported<velkor::core::trades::TradePtr> made;
};

class MatchGroupTest : public ::testing::Test {
protected:
    MatchGroupTest() : own(next, 5s), pool(2) {
        // The relay brings this node's own notifications back.
        next.onSend = [this](const velkor::core::orders::Orders& orders, bool isAmend) {
            own.OnOrdersAdded("04me", orders, isAmend);
        };
        next.onDelete = [this](const std::vector<std::string>& ids) { own.OnOrdersDeleted("04me", ids); };
        mine = tables.Order(OrderOperation::Buy, "mine", "10", "1", "0.01", "me", "04me");
        own.SendOrders({mine}, false);
        group = MatchGroupController::Create(
            "mine", &pool, &sender, &own, &notifier, tables.xmrBtc, [this](const std::string& id) { removed.Add(id); },
            {}, NegotiationTimeouts{300ms, 1s});
        group->SetListener(&trades);
    }
    ~MatchGroupTest() override { pool.wait_for_tasks(); }

    // A peer's sell that this node's buy crosses as taker.
    MatchCandidate AsTaker(char tag, const char* amount, const char* price = "0.01") {
        const OrderPtr sell = tables.Order(OrderOperation::Sell, std::string("s") + tag, "20", "1", price, "peer", "04peer");
        return {std::string(32, tag), sell, own.GetOrder("mine"), float100_t(amount), float100_t(price)};
    }
    // A peer's sell asking to take this node's buy (this node is the maker) at the price it names.
    MatchCandidate AsMaker(char tag, const char* amount, const char* price = "0.01") {
        const OrderPtr sell = tables.Order(OrderOperation::Sell, std::string("s") + tag, "20", "1", "0.009", "peer", "04peer");
        return {std::string(32, tag), own.GetOrder("mine"), sell, float100_t(amount), float100_t(price)};
    }
    bool Idle() {
        if (!own.Lock("mine")) {
            return false;
        }
        own.Unlock("mine");
        return true;
    }

    velkor::test::OrderBookTables tables;
    velkor::test::SentRecorder next;
    OrderTransmitController own;
    ScriptedComSender sender;
    Notifier<IMatchStateChangeNotificationListener> notifier;
    TradeRecorder trades;
    Reported<std::string> removed;  // the ids of orders the group took out
    OrderPtr mine;
    thread_pool pool;
    std::shared_ptr<MatchGroupController> group;
};

}  // namespace

TEST_F(MatchGroupTest, ABatchThatFillsTheOrderMakesEveryTradeAndDeletesIt) {
    group->ProcessMatchGroup({AsTaker('a', "4"), AsTaker('b', "6")});
    ASSERT_TRUE(Eventually([&] { return own.GetOrder("mine") == nullptr; }, 10s));
    const auto made = trades.Trades();
    ASSERT_EQ(made.size(), 2u);
    // The order is told removed after it was deleted, on the pool's thread.
    ASSERT_TRUE(Eventually([&] { return !removed.Items().empty(); }, 10s));
    EXPECT_EQ(removed.Items(), (std::vector<std::string>{"mine"}));
    EXPECT_TRUE(group->IsFilled());
    EXPECT_EQ(next.Lines().back(), "delete mine");
    // The trade carries the match id, the amount and the amount times the maker's price.
    for (const auto& trade : made) {
        const bool first = trade->GetId() == std::string(32, 'a');
        EXPECT_EQ(trade->GetAlphaAsset().current_amount, float100_t(first ? "4" : "6"));
        EXPECT_EQ(trade->GetBetaAsset().current_amount, float100_t(first ? "0.04" : "0.06"));
        EXPECT_EQ(trade->GetTakerOrder()->GetId(), "mine");
    }
    // Filled: later groups are dropped and requests rejected.
    group->ProcessMatchGroup({AsTaker('c', "1")});
    EXPECT_EQ(group->ProcessCounterAgentMatch(AsMaker('d', "1")), ConfirmationState::Rejected);
    pool.wait_for_tasks();
    EXPECT_EQ(sender.RequestCount(), 2u);
}

TEST_F(MatchGroupTest, APartialFillAmendsTheOrderAndNoConfirmationOnlyUnlocksIt) {
    sender.answersById[std::string(32, 'b')] = ConfirmationState::Rejected;
    group->ProcessMatchGroup({AsTaker('a', "4"), AsTaker('b', "6")});
    ASSERT_TRUE(Eventually([&] { return Idle() && own.GetOrder("mine")->GetAlphaAsset().current_amount == 6; }, 10s));
    EXPECT_EQ(trades.Trades().size(), 1u);
    EXPECT_EQ(own.GetOrder("mine")->GetBetaAsset().current_amount, float100_t("0.06"));
    EXPECT_EQ(next.Lines().back(), "amend mine");

    sender.mode = ScriptedComSender::Mode::Answer;
    sender.answer = ConfirmationState::Rejected;
    const size_t lines = next.Lines().size();
    group->ProcessMatchGroup({AsTaker('c', "2")});
    ASSERT_TRUE(Eventually([&] { return sender.RequestCount() == 3 && Idle(); }, 10s));
    EXPECT_EQ(next.Lines().size(), lines);  // nothing announced
    EXPECT_EQ(trades.Trades().size(), 1u);
}

TEST_F(MatchGroupTest, AGroupThatComesWhileTheOrderIsBeingSentIsNegotiatedOnceTheSendIsOver) {
    // The relay's echo of a placement starts matching, and can do so before the send that holds
    // the order has returned.
    ASSERT_TRUE(own.Lock("mine"));
    group->ProcessMatchGroup({AsTaker('a', "4")});
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(sender.RequestCount(), 0u);
    own.Unlock("mine");
    ASSERT_TRUE(Eventually([&] { return trades.Trades().size() == 1 && Idle(); }, 10s));
    EXPECT_EQ(sender.RequestCount(), 1u);
    EXPECT_EQ(own.GetOrder("mine")->GetAlphaAsset().current_amount, 6);

    // An order that goes while it is held ends the tries: nothing is asked, nothing waits on.
    ASSERT_TRUE(own.Lock("mine"));
    group->ProcessMatchGroup({AsTaker('b', "2")});
    own.DeleteAndUnlock("mine");
    pool.wait_for_tasks();
    EXPECT_EQ(sender.RequestCount(), 1u);
    EXPECT_EQ(trades.Trades().size(), 1u);
    // The job that never ran does not keep its controller alive.
    const std::weak_ptr<MatchGroupController> released = group;
    group.reset();
    EXPECT_TRUE(released.expired());
}

TEST_F(MatchGroupTest, RequestsAreAnsweredAtOnceWhenIdleAndQueuedBehindABatch) {
    // Idle: decided at once; the order is amended before the answer leaves.
    EXPECT_EQ(group->ProcessCounterAgentMatch(AsMaker('a', "3")), ConfirmationState::Confirmed);
    EXPECT_EQ(trades.Trades().size(), 1u);
    EXPECT_EQ(own.GetOrder("mine")->GetAlphaAsset().current_amount, 7);
    // More than is left is never confirmed.
    EXPECT_EQ(group->ProcessCounterAgentMatch(AsMaker('b', "8")), ConfirmationState::Rejected);
    EXPECT_EQ(own.GetOrder("mine")->GetAlphaAsset().current_amount, 7);

    // A batch whose peer does not answer holds the order; a request meanwhile is queued.
    sender.mode = ScriptedComSender::Mode::Silent;
    group->ProcessMatchGroup({AsTaker('c', "1")});
    ASSERT_TRUE(Eventually([&] { return sender.RequestCount() == 1; }, 10s));
    EXPECT_EQ(group->ProcessCounterAgentMatch(AsMaker('d', "2", "0.0100004")), ConfirmationState::Queued);
    // A price of the proposer's own is refused when the request is negotiated later too.
    EXPECT_EQ(group->ProcessCounterAgentMatch(AsMaker('e', "1", "0.001")), ConfirmationState::Queued);
    // After the batch ends empty the queued requests are negotiated and the proposer told.
    ASSERT_TRUE(Eventually([&] { return sender.Told().size() == 2 && Idle(); }, 10s));
    EXPECT_EQ(sender.Told(), (std::vector<std::string>{"04peer confirmed", "04peer rejected"}));
    ASSERT_EQ(trades.Trades().size(), 2u);
    EXPECT_EQ(own.GetOrder("mine")->GetAlphaAsset().current_amount, 5);
    // A price within the pair's precision of the order's is traded at the order's own price.
    const auto queued = trades.Trades().back();
    EXPECT_EQ(queued->GetId(), std::string(32, 'd'));
    EXPECT_EQ(queued->GetBetaAsset().current_amount, float100_t("0.02"));
    EXPECT_EQ(own.GetOrder("mine")->GetBetaAsset().current_amount, float100_t("0.05"));
}

TEST_F(MatchGroupTest, AnInstantAnswerTradesOnlyAtTheOrdersOwnPriceAndAmount) {
    // Requests against the buy of 10 at 0.01 (price precision 6, amount precision 1); none trades.
    struct Case {
        const char* amount;
        const char* price;
    };
    const Case refused[] = {
        {"1", "0"}, {"1", "-0.01"}, {"1", "0.00000001"}, {"1", "0.009999"}, {"1", "0.010001"}, {"1", "100"},
        {"0", "0.01"}, {"-1", "0.01"}, {"0.04", "0.01"}, {"11", "0.01"},
    };
    char tag = 'a';
    for (const Case& c : refused) {
        EXPECT_EQ(group->ProcessCounterAgentMatch(AsMaker(tag++, c.amount, c.price)), ConfirmationState::Rejected)
            << c.amount << " at " << c.price;
    }
    // Same side, or another pair: refused at the right price too.
    MatchCandidate sameSide = AsMaker(tag++, "1");
    sameSide.takerOrder = tables.Order(OrderOperation::Buy, "b", "20", "1", "0.011", "peer", "04peer");
    MatchCandidate otherPair = AsMaker(tag++, "1");
    const auto& eth = tables.coins->mainnet_coins[2];
    otherPair.takerOrder = std::make_shared<velkor::core::orders::LimitOrder>(
        OrderOperation::Sell, "o", velkor::core::orders::OrderAsset(tables.xmr, "XMR", 20, 20, 1),
        velkor::core::orders::OrderAsset(eth->coin_uid, eth->code, float100_t("0.2"), float100_t("0.2"), 0),
        float100_t("0.01"), velkor::core::orders::OrderMaker("peer", "04peer"), 1700000000000);
    for (const MatchCandidate& candidate : {sameSide, otherPair}) {
        EXPECT_EQ(group->ProcessCounterAgentMatch(candidate), ConfirmationState::Rejected) << candidate.id;
    }
    EXPECT_TRUE(trades.Trades().empty());
    EXPECT_EQ(own.GetOrder("mine")->GetAlphaAsset().current_amount, 10);

    // The whole order at a price a hair off its own: traded at its own price, and filled.
    EXPECT_EQ(group->ProcessCounterAgentMatch(AsMaker(tag, "10", "0.0099996")), ConfirmationState::Confirmed);
    ASSERT_EQ(trades.Trades().size(), 1u);
    EXPECT_EQ(trades.Trades().front()->GetBetaAsset().current_amount, float100_t("0.1"));
    EXPECT_EQ(own.GetOrder("mine"), nullptr);
}

TEST_F(MatchGroupTest, AQueuedRequestWhoseTurnComesAfterItsProposerStoppedWaitingIsRefused) {
    // The own batch's peer answers "queued" and never tells the outcome: the batch holds the order
    // for the whole wait, longer than a proposer told "queued" meanwhile waits for its outcome.
    sender.answer = ConfirmationState::Queued;
    group->ProcessMatchGroup({AsTaker('c', "1")});
    ASSERT_TRUE(Eventually([&] { return sender.RequestCount() == 1; }, 10s));
    EXPECT_EQ(group->ProcessCounterAgentMatch(AsMaker('d', "2")), ConfirmationState::Queued);
    ASSERT_TRUE(Eventually([&] { return sender.Told().size() == 1 && Idle(); }, 10s));
    EXPECT_EQ(sender.Told(), (std::vector<std::string>{"04peer rejected"}));
    EXPECT_TRUE(trades.Trades().empty());
    EXPECT_EQ(own.GetOrder("mine")->GetAlphaAsset().current_amount, 10);
}
}  // namespace velkor::test::match_group_controller_test
