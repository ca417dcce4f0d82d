/*
 * Checks the messages that nodes exchange about orders and matches, first as plain data and then
 * in use. The payload tests write a record to JSON, read it back and feed in damaged variants,
 * because the readers differ in strictness: some leave a record unfilled, others throw. The last
 * test sends a whole match request through the transceiver: the scripted gateway's message goes
 * in, the negotiator is asked, and the answer shows up among the gateway's recorded calls.
 */
#include "OrderBookFixtures.h"
#include "core/p2p/ScriptedGateway.h"

#include "core/orderservice_distributed/ConfirmationState.h"
#include "core/orderservice_distributed/DeleteOrdersPayload.h"
#include "core/orderservice_distributed/JsonRpcTransciever.h"
#include "core/orderservice_distributed/MatchConfirmationRequestPayload.h"
#include "core/orderservice_distributed/MatchConfirmationResultPayload.h"
#include "core/orderservice_distributed/MatchStateNotificationPayload.h"
#include "core/orderservice_distributed/OrdersPayload.h"
#include "core/orders/OrderJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace velkor::test::peer_protocol_test {

using namespace velkor::orderservice_distributed;
using velkor::core::orders::OrderOperation;
using nlohmann::json;
using namespace std::chrono_literals;

// A state that cannot be understood must not pass for consent, so anything unknown reads as
// Rejected, including the boolean true and "Confirmed" with a capital letter. Only null reads as
// Unset.
TEST(PeerProtocol, ConfirmationStatesReadUnknownValuesAsRejected) {
    const struct {
        json value;
        ConfirmationState state;
    } cases[] = {
        {"confirmed", ConfirmationState::Confirmed}, {"rejected", ConfirmationState::Rejected},
        {"queued", ConfirmationState::Queued},       {nullptr, ConfirmationState::Unset},
        {"accepted", ConfirmationState::Rejected},   {true, ConfirmationState::Rejected},
        {0, ConfirmationState::Rejected},            {"Confirmed", ConfirmationState::Rejected},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.get<ConfirmationState>(), c.state) << c.value.dump();
        // Several inputs read as Rejected, so writing the state cannot bring back "accepted", true
        // or 0. Unset must be written as null again.
        if (c.value.is_null() || (c.value.is_string() && json(c.state) == c.value)) {
            EXPECT_EQ(json(c.state), c.value);
        }
    }
}

TEST(PeerProtocol, OrderPayloadsRoundTripAndReadOnlyWithTheirTriggerKeys) {
    const velkor::test::OrderBookTables tables;
    OrdersPayload payload;
    payload.senderAddr = "04ab";
    payload.orders = {tables.Order(OrderOperation::Sell, "one", "2", "0.5", "0.0051", "m", "04ab"),
                      tables.Order(OrderOperation::Buy, "two", "1.5", "0.1", "0.0049", "m", "04ab")};
    // Going through text and not just the JSON object also covers what is lost or changed in
    // writing and parsing.
    const OrdersPayload back = OrdersPayload::FromJson(json::parse(payload.ToJson().dump()));
    EXPECT_EQ(back.senderAddr, "04ab");
    ASSERT_EQ(back.orders.size(), 2u);
    EXPECT_TRUE(velkor::core::orders::OrdersEqual(back.orders[0], payload.orders[0]));
    EXPECT_TRUE(velkor::core::orders::OrdersEqual(back.orders[1], payload.orders[1]));

    // The key "orders" is the trigger: without it the sender is not read either, although it is
    // there.
    EXPECT_TRUE(OrdersPayload::FromJson({{"senderAddr", "x"}}).senderAddr.empty());
    // With the key present but no list under it, the sender is read and the orders stay empty.
    const OrdersPayload notList = OrdersPayload::FromJson({{"senderAddr", "x"}, {"orders", 5}});
    EXPECT_EQ(notList.senderAddr, "x");
    EXPECT_TRUE(notList.orders.empty());
    // An entry that is no valid order keeps its place as a null pointer and does not throw, so
    // users of the list must check each element.
    const OrdersPayload oneBad = OrdersPayload::FromJson({{"senderAddr", "x"}, {"orders", {json::object()}}});
    ASSERT_EQ(oneBad.orders.size(), 1u);
    EXPECT_EQ(oneBad.orders[0], nullptr);

    DeleteOrdersPayload deletes{"04ab", {}};
    // The keys come out in alphabetical order, as nlohmann::json sorts them, so the text can be
    // compared directly.
    EXPECT_EQ(deletes.ToJson().dump(), R"({"ordersIds":[],"senderAddr":"04ab"})");
    // Deletes are read more strictly than orders: one id that is not a string, or a string in
    // place of the list, makes the whole message fail.
    EXPECT_ANY_THROW(DeleteOrdersPayload::FromJson(json::parse(R"({"ordersIds": ["a", 1], "senderAddr": "x"})")));
    EXPECT_ANY_THROW(DeleteOrdersPayload::FromJson(json::parse(R"({"ordersIds": "a", "senderAddr": "x"})")));
    const auto ids = DeleteOrdersPayload::FromJson(json::parse(R"({"ordersIds": ["a", "b"], "senderAddr": "x"})"));
    EXPECT_EQ(ids.ordersIds, (std::vector<std::string>{"a", "b"}));
}

TEST(PeerProtocol, MatchMessagesKeepExactDecimalsAndRefuseMissingMembers) {
    const velkor::test::OrderBookTables tables;
    MatchConfirmationRequestPayload request;
    request.senderAddress = "04cd";
    request.candidate.id = std::string(32, 'k');
    request.candidate.makerOrder = tables.Order(OrderOperation::Sell, "maker", "2", "0.5", "0.0051", "a", "04ab");
    request.candidate.takerOrder = tables.Order(OrderOperation::Buy, "taker", "1", "0.5", "0.0052", "b", "04cd");
    request.candidate.matchAmount = float100_t("0.1");
    // This price has 21 significant digits, more than the 15 to 17 a double can hold, so the
    // comparison below fails if the value passes through a double on its way.
    request.candidate.matchPrice = float100_t("0.000123456789012345678901");
    const auto back = MatchConfirmationRequestPayload::FromJson(json::parse(request.ToJson().dump()));
    EXPECT_EQ(back.senderAddress, "04cd");
    EXPECT_EQ(back.candidate.id, request.candidate.id);
    EXPECT_EQ(back.candidate.matchAmount, float100_t("0.1"));
    EXPECT_EQ(back.candidate.matchPrice, request.candidate.matchPrice);
    EXPECT_TRUE(velkor::core::orders::OrdersEqual(back.candidate.takerOrder, request.candidate.takerOrder));

    // Each damaged copy starts from the full request and loses one member, so the exception can
    // only come from that member. The second one is nested inside the candidate.
    json withoutSender = request.ToJson();
    withoutSender.erase("senderAddress");
    EXPECT_ANY_THROW(MatchConfirmationRequestPayload::FromJson(withoutSender));
    json withoutId = request.ToJson();
    withoutId["candidate"].erase("id");
    EXPECT_ANY_THROW(MatchConfirmationRequestPayload::FromJson(withoutId));

    const MatchConfirmationResultPayload result{"m", ConfirmationState::Queued, "04ab"};
    // The exact text fixes the names other nodes read: the state is stored under "confirmed" and
    // the id under "matchID", both inside "result".
    EXPECT_EQ(result.ToJson().dump(), R"({"address":"04ab","result":{"confirmed":"queued","matchID":"m"}})");
    const auto resultBack = MatchConfirmationResultPayload::FromJson(result.ToJson());
    EXPECT_EQ(resultBack.matchId, "m");
    EXPECT_EQ(resultBack.state, ConfirmationState::Queued);
    // Without "address" nothing is read: the unfilled record never confirms anything by itself,
    // because its empty match id matches no candidate.
    const auto unfilled = MatchConfirmationResultPayload::FromJson(json::parse(R"({"result": {"confirmed": "queued", "matchID": "m"}})"));
    EXPECT_TRUE(unfilled.matchId.empty());
    // Once "address" is there the rest is required, so a missing match id throws.
    EXPECT_ANY_THROW(MatchConfirmationResultPayload::FromJson(json::parse(R"({"address": "a", "result": {"confirmed": "queued"}})")));

    const MatchStateNotificationPayload notification{{"m", ConfirmationState::Rejected}, "04ab"};
    const auto notificationBack = MatchStateNotificationPayload::FromJson(notification.ToJson());
    EXPECT_EQ(notificationBack.change.matchId, "m");
    EXPECT_EQ(notificationBack.change.state, ConfirmationState::Rejected);
    EXPECT_EQ(notificationBack.senderAddress, "04ab");
    // A notification that names no sender throws, where the result above was merely left unfilled.
    EXPECT_ANY_THROW(MatchStateNotificationPayload::FromJson(json::parse(R"({"confirmed": "confirmed", "matchID": "m"})")));
}

namespace {
// Confirms every match it is asked about, counting the requests.
struct ConfirmingNegotiator : IMatchConfirmationRequestListener {
    // The answer is given through the promise before the call returns, under the id of the
    // candidate that was asked about.
    void OnMatchConfirmationRequest(const std::string&, const MatchCandidate& candidate,
                                    std::promise<MatchAnswer> result) override {
        ++asked;
        result.set_value({candidate.id, ConfirmationState::Confirmed});
    }
    // Atomic because the transceiver may ask from its answering thread while the test reads the
    // count on its own.
    std::atomic<int> asked{0};
};
}  // namespace

// Each case delivers the same request with another arrival time or replay mark and counts both the
// questions to the negotiator and the confirmations sent back.
TEST(PeerProtocol, AMatchRequestIsAnsweredOnlyWhileItsAskerStillWaitsForTheAnswer) {
    const velkor::test::OrderBookTables tables;
    MatchConfirmationRequestPayload request;
    request.senderAddress = "peer";
    request.candidate.id = std::string(32, 'k');
    request.candidate.makerOrder = tables.Order(OrderOperation::Sell, "maker", "2", "0.5", "0.005", "a", "04ab");
    request.candidate.takerOrder = tables.Order(OrderOperation::Buy, "taker", "1", "0.5", "0.006", "b", "peer");
    request.candidate.matchAmount = float100_t(1);
    request.candidate.matchPrice = float100_t("0.005");
    const std::string text = R"({"jsonrpc": "2.0", "method": "match-confirmation-request", "params": )" +
                             request.ToJson().dump() + R"(, "id": 7})";
    // The asker waits 5 s from sending; half of that is left for the way there and back.
    const auto now = std::chrono::steady_clock::now();
    // The window is 2.5 s: an age of 1 s lies inside it and 4 s outside. A default time point
    // means that the arrival is unknown and counts as fresh for a live message. A replayed message
    // is refused whatever its time, even when it is given as now.
    const struct {
        const char* name;
        std::chrono::steady_clock::time_point receivedAt;
        bool replayed;
        bool answered;
    } cases[] = {
        {"live, handed on at once", now, false, true},
        {"live, from a relay that does not tell its arrival", {}, false, true},
        {"live, a second after its arrival", now - 1s, false, true},
        {"live, held at this node past the window", now - 4s, false, false},
        {"with the relay's history", now, true, false},
        {"with the relay's history, no arrival time", {}, true, false},
    };
    for (const auto& c : cases) {
        // Fresh for each case so that the counts start at zero, and declared outside the inner
        // block so that both outlive the transceiver that uses them.
        velkor::test::ScriptedGateway gateway;
        ConfirmingNegotiator negotiator;
        {
            JsonRpcTransciever transceiver(gateway);
            // The base class is named to pick the notifier for match requests.
            transceiver.SingleNotifier<IMatchConfirmationRequestListener>::SetListener(&negotiator);
            transceiver.OnP2PMessage(P2PMessage{text, "peer", true, c.receivedAt, c.replayed});
        }  // waits for the answering thread
        // An answer is a direct call that carries the confirmed state and ends in " peer", which
        // is 5 characters. The prefix test comes first and ensures at least 7 characters, so the
        // subtraction cannot wrap around.
        const auto answers = std::count_if(gateway.calls.begin(), gateway.calls.end(), [](const std::string& call) {
            return call.rfind("direct ", 0) == 0 && call.find(R"("confirmed":"confirmed")") != std::string::npos &&
                   call.substr(call.size() - 5) == " peer";
        });
        // For a late or replayed request the negotiator is not even asked, so no negotiation
        // begins for an asker who has given up.
        EXPECT_EQ(negotiator.asked, c.answered ? 1 : 0) << c.name;
        EXPECT_EQ(answers, c.answered ? 1 : 0) << c.name;
    }
}
}  // namespace velkor::test::peer_protocol_test
