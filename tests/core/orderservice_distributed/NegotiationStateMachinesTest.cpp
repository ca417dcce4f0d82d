/*
 * Drives the two state machines that settle a match between nodes, one for each side. The own
 * machine asks the maker's node and ends on its answer, on a later notification or on a timeout.
 * The counter-agent machine judges a proposer's request by the present own order and tells the
 * proposer the result. Two tests walk the machines through tables of state and event; the other
 * two run them from Start, once against varied peer behaviour and once while the own order is
 * amended and deleted. Both machines report through a finish callback: the candidate on success,
 * an empty optional otherwise.
 */
#include "OrderBookFixtures.h"
#include "PipelineRecorders.h"
#include "ScriptedComSender.h"

#include "core/orderservice_distributed/CounterAgentMatchNegotiationController.h"
#include "core/orderservice_distributed/OrderTransmitController.h"
#include "core/orderservice_distributed/OwnMatchNegotiationController.h"
#include "core/orders/OrderJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <thread>

namespace velkor::test::negotiation_state_machines_test {

using namespace velkor::orderservice_distributed;
using namespace std::chrono_literals;
using velkor::core::orders::OrderOperation;
using velkor::test::ScriptedComSender;

namespace {

// None means the finish callback has not run, Empty that it ran without a candidate. The tables
// need the difference: an ignored event must give None.
enum class Outcome { None, Empty, Candidate };

const char* Text(Outcome outcome) {
    return outcome == Outcome::None ? "none" : outcome == Outcome::Empty ? "empty" : "candidate";
}

class NegotiationTest : public ::testing::Test {
protected:
    NegotiationTest() : own(next) {
        // This node holds the sell (maker of counter-agent runs, taker of own runs).
        mine = tables.Order(OrderOperation::Sell, "mine", "2", "0.5", "0.005", "me", "04me");
        theirs = tables.Order(OrderOperation::Buy, "theirs", "2", "0.5", "0.006", "peer", "04peer");
        // Sent before the echo below is set, so the relay brings back only later changes to the
        // order.
        own.SendOrders({mine}, false);
        // The relay brings this node's own notifications back.
        next.onSend = [this](const velkor::core::orders::Orders& orders, bool isAmend) {
            own.OnOrdersAdded("04me", orders, isAmend);
        };
        next.onDelete = [this](const std::vector<std::string>& ids) { own.OnOrdersDeleted("04me", ids); };
    }

    // A candidate where this node's order is the taker (own runs) or the maker (counter runs).
    MatchCandidate AsTaker() const { return {std::string(32, 't'), theirs, mine, float100_t(1), float100_t("0.006")}; }
    // The match price is the maker order's: 0.005 from mine here, 0.006 from theirs in AsTaker.
    MatchCandidate AsMaker() const { return {std::string(32, 'm'), mine, theirs, float100_t(1), float100_t("0.005")}; }

    template <typename Controller>
    void Track(Controller& controller) {
        controller.SetOnFinished([this](std::optional<MatchCandidate> result) {
            ++finishCalls;
            outcome = result ? Outcome::Candidate : Outcome::Empty;
        });
    }

    velkor::test::OrderBookTables tables;
    velkor::test::SentRecorder next;
    OrderTransmitController own;
    ScriptedComSender sender;
    Notifier<IMatchStateChangeNotificationListener> notifier;
    velkor::core::orders::OrderPtr mine;
    velkor::core::orders::OrderPtr theirs;
    int finishCalls = 0;
    Outcome outcome = Outcome::None;
};

}  // namespace

TEST_F(NegotiationTest, OwnMachineTransitionTable) {
    using E = OwnMatchNegotiationController::Event;
    using S = NegotiationState;
    // Covers each of the three states with each of the five events. Done absorbs everything: no
    // event there sends a request or calls back again. Initial reacts only to StartProcessing and
    // Rejected, so a confirmation for a request not yet sent changes nothing.
    const struct {
        S from;
        E event;
        S to;
        size_t requests;  // requests sent by the event
        Outcome outcome;
    } table[] = {
        {S::Initial, E::StartProcessing, S::Pending, 1, Outcome::None},
        {S::Initial, E::Queued, S::Initial, 0, Outcome::None},
        {S::Initial, E::Confirmed, S::Initial, 0, Outcome::None},
        {S::Initial, E::Rejected, S::Done, 0, Outcome::Empty},
        {S::Initial, E::Timeout, S::Initial, 0, Outcome::None},
        {S::Pending, E::StartProcessing, S::Pending, 0, Outcome::None},
        {S::Pending, E::Queued, S::Done, 0, Outcome::Empty},  // no notification within the wait
        {S::Pending, E::Confirmed, S::Done, 0, Outcome::Candidate},
        {S::Pending, E::Rejected, S::Done, 0, Outcome::Empty},
        {S::Pending, E::Timeout, S::Done, 0, Outcome::Empty},
        {S::Done, E::StartProcessing, S::Done, 0, Outcome::None},
        {S::Done, E::Queued, S::Done, 0, Outcome::None},
        {S::Done, E::Confirmed, S::Done, 0, Outcome::None},
        {S::Done, E::Rejected, S::Done, 0, Outcome::None},
        {S::Done, E::Timeout, S::Done, 0, Outcome::None},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(ToText(row.from)) + " event " + std::to_string(static_cast<int>(row.event)));
        // An unset answer leaves the request undecided, so the machine stays pending.
        sender.mode = ScriptedComSender::Mode::Answer;
        sender.answer = ConfirmationState::Unset;
        // No notification is sent in this test. For Pending with Queued, Process must therefore
        // sit out the wait itself, because the state is read as soon as it returns. The short
        // timeouts keep that row quick.
        OwnMatchNegotiationController controller(AsTaker(), &sender, &own, &notifier, NegotiationTimeouts{200ms, 50ms});
        // The start state is reached through events: an undecided request leaves the machine
        // Pending, and Rejected takes it from Initial straight to Done.
        if (row.from == S::Pending) {
            controller.Process(E::StartProcessing);
        } else if (row.from == S::Done) {
            controller.Process(E::Rejected);
        }
        ASSERT_EQ(controller.GetState(), row.from);
        // Cleared, and the callback attached, only after the start state is reached, so that just
        // the event under test is recorded.
        finishCalls = 0;
        outcome = Outcome::None;
        Track(controller);
        // The sender is shared by all rows and its count keeps growing, so the difference is
        // compared.
        const size_t before = sender.RequestCount();
        controller.Process(row.event);
        EXPECT_EQ(controller.GetState(), row.to);
        EXPECT_EQ(sender.RequestCount() - before, row.requests);
        EXPECT_STREQ(Text(outcome), Text(row.outcome));
        EXPECT_LE(finishCalls, 1);
    }
}

TEST_F(NegotiationTest, CounterAgentMachineTransitionTable) {
    using E = CounterAgentMatchNegotiationController::Event;
    using S = NegotiationState;
    // The proposer must be told exactly when the machine finishes. StartProcessing decides at
    // once, so a valid request goes from Initial to Done without resting in Pending.
    const struct {
        S from;
        E event;
        S to;
        const char* told;  // what the proposer is told, or ""
        Outcome outcome;
    } table[] = {
        {S::Initial, E::StartProcessing, S::Done, "04peer confirmed", Outcome::Candidate},
        {S::Initial, E::Confirmed, S::Initial, "", Outcome::None},
        {S::Initial, E::Rejected, S::Done, "04peer rejected", Outcome::Empty},
        {S::Pending, E::StartProcessing, S::Pending, "", Outcome::None},
        {S::Pending, E::Confirmed, S::Done, "04peer confirmed", Outcome::Candidate},
        {S::Pending, E::Rejected, S::Done, "04peer rejected", Outcome::Empty},
        {S::Done, E::StartProcessing, S::Done, "", Outcome::None},
        {S::Done, E::Confirmed, S::Done, "", Outcome::None},
        {S::Done, E::Rejected, S::Done, "", Outcome::None},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(ToText(row.from)) + " event " + std::to_string(static_cast<int>(row.event)));
        // Held by pointer so that the row can destroy the machine itself and see what its
        // destructor sends.
        auto controller = std::make_unique<CounterAgentMatchNegotiationController>(AsMaker(), &sender, &own,
                                                                                    tables.xmrBtc);
        if (row.from == S::Pending) {
            // Telling the proposer fails once: the confirmation is not taken and the machine waits.
            sender.failNotifications = 1;
            controller->Process(E::StartProcessing);
        } else if (row.from == S::Done) {
            controller->Process(E::Rejected);
        }
        ASSERT_EQ(controller->GetState(), row.from);
        // Reaching Done through Rejected has already told the proposer, so that message is dropped
        // before the event under test.
        sender.told.clear();
        finishCalls = 0;
        outcome = Outcome::None;
        Track(*controller);
        controller->Process(row.event);
        EXPECT_EQ(controller->GetState(), row.to);
        const auto told = sender.Told();
        EXPECT_EQ(told.empty() ? std::string() : told.front(), row.told);
        EXPECT_LE(told.size(), 1u);
        EXPECT_STREQ(Text(outcome), Text(row.outcome));
        // Only Pending with StartProcessing ends in Pending, so only that row expects one more
        // message on destruction. A machine still in Initial goes silently, and one that is Done
        // has already answered.
        const size_t toldBefore = told.size();
        controller.reset();
        // Only a machine left pending tells the proposer "rejected" when it goes.
        EXPECT_EQ(sender.Told().size() - toldBefore, row.to == S::Pending ? 1u : 0u);
    }
}

TEST_F(NegotiationTest, OwnNegotiationsEndOnEveryAnswerAndNeverHang) {
    // Whatever the peer does, the negotiation must end exactly once. A confirmation counts only
    // for the id that was asked about, so the right answer with another id ends empty, as do
    // silence and a failing send.
    const struct {
        ScriptedComSender::Mode mode;
        ConfirmationState answer;
        bool notify;  // a notification "confirmed" from the maker's node arrives
        Outcome outcome;
        const char* what;
    } cases[] = {
        {ScriptedComSender::Mode::Answer, ConfirmationState::Confirmed, false, Outcome::Candidate, "confirmed"},
        {ScriptedComSender::Mode::Answer, ConfirmationState::Rejected, false, Outcome::Empty, "rejected"},
        {ScriptedComSender::Mode::AnswerWithOtherId, ConfirmationState::Confirmed, false, Outcome::Empty, "other id"},
        {ScriptedComSender::Mode::Silent, ConfirmationState::Confirmed, false, Outcome::Empty, "no answer"},
        {ScriptedComSender::Mode::Throw, ConfirmationState::Confirmed, false, Outcome::Empty, "send fails"},
        {ScriptedComSender::Mode::Answer, ConfirmationState::Queued, true, Outcome::Candidate, "queued, then confirmed"},
        {ScriptedComSender::Mode::Answer, ConfirmationState::Queued, false, Outcome::Empty, "queued, then nothing"},
        {ScriptedComSender::Mode::Answer, ConfirmationState::Unset, false, Outcome::Empty, "unset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sender.mode = c.mode;
        sender.answer = c.answer;
        OwnMatchNegotiationController controller(AsTaker(), &sender, &own, &notifier, NegotiationTimeouts{100ms, 300ms});
        finishCalls = 0;
        outcome = Outcome::None;
        Track(controller);
        // Notifications for other matches and from other nodes are ignored; the maker's counts.
        notifier.NotifyListeners([&](IMatchStateChangeNotificationListener& l) {
            // Each of these two is wrong in one respect: the first has the right sender and
            // another id, the second the right id and another sender. If either were accepted, the
            // row "queued, then nothing" would end with a candidate.
            l.OnMatchStateChangeNotification("04peer", {"another", ConfirmationState::Confirmed});
            l.OnMatchStateChangeNotification("04forger", {std::string(32, 't'), ConfirmationState::Confirmed});
            // This arrives before Start sends the request, yet it must settle the queued match.
            // The controller therefore has to listen from its construction and remember an early
            // confirmation until the peer answers "queued".
            if (c.notify) {
                l.OnMatchStateChangeNotification("04peer", {std::string(32, 't'), ConfirmationState::Confirmed});
            }
        });
        // Start returns only when the negotiation is over, so the result can be checked directly
        // after it.
        controller.Start();
        EXPECT_EQ(finishCalls, 1);
        EXPECT_STREQ(Text(outcome), Text(c.outcome));
    }
}

TEST_F(NegotiationTest, NegotiationsJudgeThePresentOwnOrder) {
    // The own order changed since the match was computed: the peer is not even asked.
    {
        OwnMatchNegotiationController controller(AsTaker(), &sender, &own, &notifier, NegotiationTimeouts{100ms, 100ms});
        Track(controller);
        own.Lock("mine");
        // 0.0049 still crosses the buyer's 0.006, so the match is dropped because the order
        // differs from the one in the candidate, not because the prices no longer meet.
        // AmendAndUnlock is paired with the Lock before it, as in the later steps.
        own.AmendAndUnlock("mine", velkor::core::orders::OrderPtr(mine->Clone({{"price", "0.0049"}})));
        controller.Start();
        EXPECT_EQ(sender.RequestCount(), 0u);
        EXPECT_EQ(outcome, Outcome::Empty);
    }
    // The counter agent judges by the amended order: 0.0061 no longer crosses the buyer's 0.006.
    own.Lock("mine");
    own.AmendAndUnlock("mine", velkor::core::orders::OrderPtr(mine->Clone({{"price", "0.0061"}})));
    {
        // The candidate still carries the order at 0.005, which would cross. The rejection shows
        // that the order held by the controller is what counts.
        CounterAgentMatchNegotiationController controller(AsMaker(), &sender, &own, tables.xmrBtc);
        Track(controller);
        controller.Start();
        EXPECT_EQ(sender.Told(), (std::vector<std::string>{"04peer rejected"}));
        EXPECT_EQ(outcome, Outcome::Empty);
    }
    // Still crossing at 0.0055, but the proposer asked for the earlier 0.005: the two sides would
    // trade at different prices, so it is refused. Asked at 0.0055: confirmed, with the present
    // order as maker.
    own.Lock("mine");
    own.AmendAndUnlock("mine", velkor::core::orders::OrderPtr(mine->Clone({{"price", "0.0055"}})));
    // The held order stays at 0.0055 for both rounds; only the price asked for changes.
    for (const char* asked : {"0.005", "0.0055"}) {
        MatchCandidate candidate = AsMaker();
        candidate.matchPrice = float100_t(asked);
        CounterAgentMatchNegotiationController controller(candidate, &sender, &own, tables.xmrBtc);
        std::optional<MatchCandidate> result;
        controller.SetOnFinished([&](std::optional<MatchCandidate> r) { result = std::move(r); });
        controller.Start();
        ASSERT_EQ(result.has_value(), std::string(asked) == "0.0055") << asked;
        if (result) {
            // The candidate went in with the maker order at 0.005, so 0.0055 here means that the
            // machine put the present order in its place.
            EXPECT_EQ(result->makerOrder->GetPrice(), float100_t("0.0055"));
        }
    }
    // The order is gone: "rejected".
    own.Lock("mine");
    own.DeleteAndUnlock("mine");
    // The rounds above have also told the proposer their results; without clearing, the comparison
    // below would see those too.
    sender.told.clear();
    // The candidate still holds a pointer to the deleted order, so having the order at hand must
    // not be enough to confirm. No finish callback is set, and Start has to cope without one.
    CounterAgentMatchNegotiationController gone(AsMaker(), &sender, &own, tables.xmrBtc);
    gone.Start();
    EXPECT_EQ(sender.Told(), (std::vector<std::string>{"04peer rejected"}));
}
}  // namespace velkor::test::negotiation_state_machines_test
