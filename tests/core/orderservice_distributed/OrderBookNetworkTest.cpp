// Wallets trading over the real relay: go-waku's node program as bootstrap and store node and
// wallet nodes of our library on loopback addresses, each with its own order service and store.

#include "OrderBookFixtures.h"
#include "WalletStore.h"
#include "core/p2p/waku/RelayNetwork.h"
#include "core/p2p/waku/WalletGateway.h"

#include "core/database/sql/VelkorDatabase.h"
#include "core/identity/DatabaseSecret.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderJson.h"
#include "core/orderservice_distributed/JsonRpcTransciever.h"
#include "core/orderservice_distributed/NegotiationTimeouts.h"
#include "core/orderservice_distributed/OrderBookController.h"
#include "core/orderservice_distributed/OrderService.h"
#include "core/p2p/P2PGatewayProxy.h"
#include "core/p2p/waku/WakuGateway.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/trades/ITrade.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using namespace velkor::orderservice_distributed;
using velkor::core::orders::OrderOperation;
using velkor::core::orders::OrderPtr;
using velkor::core::wallet::P2PGatewayProxy;
using velkor::test::Eventually;
using velkor::test::StoreIn;

namespace {

const P2PGatewayProxy::Ticks kHistoryPeriod{1'200'000'000};
// Short enough that a silent node's orders expire within a test: re-sent every 3 s, expired
// after 7 s without news.
const Ticks kRefreshPeriod{60'000'000};

// The gateway, with `first` (when given) told of its statuses ahead of everything built on it.
WakuGateway& TellingFirst(WakuGateway& gateway, IP2PNetworkStatusListener* first) {
    if (first != nullptr) {
        gateway.RegisterNetworkStatusListener(first);
    }
    return gateway;
}

// One wallet: its relay node, the proxy and the order service, with the trades it announced.
struct Wallet {
    Wallet(const std::string& walletId, const std::string& enr,
           const velkor::core::database::DatabaseSettings& settings, IP2PNetworkStatusListener* first = nullptr)
        : clientId(settings.client_uuid.toString(QUuid::WithBraces)),
          settings(settings),
          owned(MakeWalletGateway(walletId, std::vector{enr})),
          gateway(TellingFirst(AsWaku(*owned), first)),
          proxy(gateway, kHistoryPeriod),
          service(std::make_unique<OrderService>(proxy, kRefreshPeriod, settings, clientId)) {
        proxy.RegisterNetworkStatusListener(&status);
        QObject::connect(
            service.get(), &OrderService::NewTrade, service.get(),
            [this](velkor::core::trades::TradePtr trade) {
                std::lock_guard lock(mutex);
                trades.push_back(trade);
            },
            Qt::DirectConnection);
        QObject::connect(
            service.get(), &OrderService::ReceivedResponse, service.get(),
            [this](QString id, bool success, QString message) {
                std::lock_guard lock(mutex);
                responses.push_back(id.toStdString() + (success ? " ok" : " failed") + message.toStdString());
            },
            Qt::DirectConnection);
        service->Start();
        gateway.Start();
    }
    ~Wallet() {
        // As the wallet does: the service goes before the relay it uses.
        service.reset();
    }
    bool Connected() {
        return status.WaitFor([](const Recorder& r) { return r.LastStatus() == P2PNetworkStatus::Connected; }, 60s);
    }
    std::vector<velkor::core::trades::TradePtr> Trades() {
        std::lock_guard lock(mutex);
        return trades;
    }
    size_t Responses(const std::string& line) {
        std::lock_guard lock(mutex);
        return std::count(responses.begin(), responses.end(), line);
    }
    OrderPtr PeerOrder(const std::string& id) { return service->GetOrderBook().GetOrder(id, false); }
    OrderPtr OwnOrder(const std::string& id) {
        for (const OrderPtr& order : service->GetOrders()) {
            if (order->GetId() == id) {
                return order;
            }
        }
        return nullptr;
    }
    const std::string& Address() { return gateway.GetAddress(); }

    QString clientId;
    velkor::core::database::DatabaseSettings settings;
    // Told by the gateway until it goes, so it goes after the gateway.
    Recorder status;
    std::unique_ptr<IP2PGateway> owned;
    WakuGateway& gateway;
    P2PGatewayProxy proxy;
    std::unique_ptr<OrderService> service;
    std::mutex mutex;
    std::vector<velkor::core::trades::TradePtr> trades;
    // ReceivedResponse as "id ok success" or "id failed <message>".
    std::vector<std::string> responses;
};

// A relay node with no order service: the test speaks the peer protocol through it by hand.
struct Node {
    // The node of wallet `walletId`, built from that wallet's own configuration.
    Node(const std::string& walletId, const std::string& enr)
        : owned(MakeWalletGateway(walletId, std::vector{enr})), gateway(AsWaku(*owned)), proxy(gateway, kHistoryPeriod) {
        proxy.RegisterReceiver(&seen);
        proxy.RegisterNetworkStatusListener(&status);
        gateway.Start();
    }
    ~Node() {
        proxy.UnregisterReceiver(&seen);
        proxy.WaitForDeliveries();
    }
    Recorder status;
    Recorder seen;
    std::unique_ptr<IP2PGateway> owned;
    WakuGateway& gateway;
    P2PGatewayProxy proxy;
};

bool IsConnected(const Recorder& r) {
    return r.LastStatus() == P2PNetworkStatus::Connected;
}

// The order object of the last announcement of `orderId` by the node at `address` that `seen`
// recorded: what any peer knows of that order. Null when there was none.
nlohmann::json AnnouncedOrder(const Recorder& seen, const std::string& address, const std::string& orderId) {
    nlohmann::json found;
    for (const P2PMessage& message : seen.Messages()) {
        const auto text = nlohmann::json::parse(message.payload, nullptr, false);
        if (message.sender != address || !text.is_object() || !text.contains("params") ||
            !text["params"].contains("orders")) {
            continue;
        }
        for (const auto& order : text["params"]["orders"]) {
            if (order.contains("data") && order["data"].value("id", "") == orderId) {
                found = order;
            }
        }
    }
    return found;
}

// A 32-character match id made from a number.
std::string MatchId(uint64_t number) {
    std::string id = std::to_string(number);
    return std::string(32 - id.size(), 'm') + id;
}

// A match-confirmation request as the node at `senderAddress` writes it by hand: any id, orders,
// amount and price it likes.
std::string MatchRequest(uint64_t requestId, const std::string& matchId, const nlohmann::json& makerOrder,
                         const OrderPtr& takerOrder, const char* amount, const char* price,
                         const std::string& senderAddress) {
    nlohmann::json taker;
    velkor::core::orders::OrderToJson(taker, takerOrder);
    const nlohmann::json params = {
        {"candidate",
         {{"id", matchId}, {"makerOrder", makerOrder}, {"takerOrder", taker}, {"matchAmount", amount},
          {"matchPrice", price}}},
        {"senderAddress", senderAddress}};
    return R"({"jsonrpc": "2.0", "method": "match-confirmation-request", "params": )" + params.dump() +
           R"(, "id": )" + std::to_string(requestId) + "}";
}

// The states that the node at `address` answered request `requestId` with, in the order seen.
std::vector<std::string> Answers(const Recorder& seen, const std::string& address, uint64_t requestId) {
    std::vector<std::string> states;
    for (const P2PMessage& message : seen.Messages()) {
        const auto text = nlohmann::json::parse(message.payload, nullptr, false);
        if (message.sender == address && text.is_object() && text.value("id", uint64_t(0)) == requestId &&
            text.contains("result")) {
            states.push_back(text["result"]["result"].value("confirmed", "?"));
        }
    }
    return states;
}

// Sends the request text from `peer` to the node at `address` and returns its answer ("" when none
// came within 20 s).
std::string Ask(Node& peer, const std::string& address, const std::string& request) {
    const uint64_t requestId = nlohmann::json::parse(request)["id"].get<uint64_t>();
    const size_t before = Answers(peer.seen, address, requestId).size();
    peer.proxy.SendDirect(request, address);
    if (!peer.seen.WaitFor([&](const Recorder& r) { return Answers(r, address, requestId).size() > before; }, 20s)) {
        return "";
    }
    return Answers(peer.seen, address, requestId).back();
}

class OrderBookNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        program = std::make_unique<WakuNodeProgram>("127.0.0.1", 60000, 9000, Folder("program").toStdString());
        enr = program->Start();
        ASSERT_FALSE(enr.empty()) << "the node program did not start" << program->Report();
    }
    QString Folder(const char* name) const {
        QDir(dir.path()).mkpath(name);
        return QDir(dir.path()).filePath(name);
    }
    // An XMR/BTC order as the trade page hands it over; the service stamps id and maker.
    OrderPtr Order(OrderOperation operation, const char* amount, const char* price) const {
        return tables.Order(operation, "draft", amount, "0.5", price, "", "");
    }

    velkor::test::OrderBookTables tables;
    QTemporaryDir dir;
    std::unique_ptr<WakuNodeProgram> program;
    std::string enr;
};

}  // namespace

TEST_F(OrderBookNetwork, ASellOfOneWalletTradesWithACrossingBuyOfAnotherAndForgersChangeNothing) {
    Wallet a("wallet-a", enr, StoreIn(Folder("a-store"), 1));
    Wallet b("wallet-b", enr, StoreIn(Folder("b-store"), 2));
    ASSERT_TRUE(a.Connected());
    ASSERT_TRUE(b.Connected());

    const auto [sellId, placed] = a.service->AddOrders({Order(OrderOperation::Sell, "2", "0.005")});
    ASSERT_TRUE(placed);
    ASSERT_TRUE(Eventually([&] { return b.PeerOrder(sellId) != nullptr; }, 20s));
    EXPECT_EQ(b.PeerOrder(sellId)->GetMaker().network_address, a.Address());
    EXPECT_EQ(b.PeerOrder(sellId)->GetMaker().id, a.clientId.toStdString());

    const auto started = std::chrono::steady_clock::now();
    const auto [buyId, bought] = b.service->AddOrders({Order(OrderOperation::Buy, "1", "0.006")});
    ASSERT_TRUE(bought);
    ASSERT_TRUE(Eventually([&] { return a.Trades().size() == 1 && b.Trades().size() == 1; }, 30s));
    std::cout << "trade agreed on both sides after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count()
              << " ms\n";
    const auto tradeA = a.Trades().front();
    const auto tradeB = b.Trades().front();
    EXPECT_EQ(tradeA->GetId(), tradeB->GetId());
    EXPECT_TRUE(velkor::core::trades::TradesEqual(tradeA, tradeB));
    EXPECT_EQ(tradeA->GetAlphaAsset().current_amount, float100_t(1));
    EXPECT_EQ(tradeA->GetBetaAsset().current_amount, float100_t("0.005"));
    EXPECT_EQ(tradeA->GetMakerOrder()->GetId(), sellId);
    EXPECT_EQ(tradeA->GetTakerOrder()->GetId(), buyId);

    // The remaining amount is 1 on both sides; B's filled buy is gone everywhere.
    ASSERT_TRUE(Eventually([&] { return a.OwnOrder(sellId) && a.OwnOrder(sellId)->GetAlphaAsset().current_amount == 1; }, 20s));
    ASSERT_TRUE(Eventually([&] { return b.PeerOrder(sellId) && b.PeerOrder(sellId)->GetAlphaAsset().current_amount == 1; }, 20s));
    ASSERT_TRUE(Eventually([&] { return b.OwnOrder(buyId) == nullptr && a.PeerOrder(buyId) == nullptr; }, 20s));

    // A third node forges A's delete and amendment, in its own name and in A's.
    Recorder forgerStatus;
    std::unique_ptr<IP2PGateway> forgerOwned = MakeWalletGateway("wallet-c", std::vector{enr});
    WakuGateway& forgerGateway = AsWaku(*forgerOwned);
    P2PGatewayProxy forger(forgerGateway, kHistoryPeriod);
    forger.RegisterNetworkStatusListener(&forgerStatus);
    Recorder seenAtB;
    b.proxy.RegisterReceiver(&seenAtB);
    forgerGateway.Start();
    ASSERT_TRUE(forgerStatus.WaitFor([](const Recorder& r) { return r.LastStatus() == P2PNetworkStatus::Connected; }, 60s));
    ASSERT_TRUE(ProbeUntil(forger, "probe", [&] { return seenAtB.CountFrom("probe", forgerGateway.GetAddress()) >= 1; }));
    nlohmann::json amended;
    velkor::core::orders::OrderToJson(amended, OrderPtr(b.PeerOrder(sellId)->Clone({{"price", "0.0001"}})));
    for (const std::string& claimed : {a.Address(), forgerGateway.GetAddress()}) {
        forger.Broadcast(R"({"jsonrpc": "2.0", "method": "delete-orders", "params": {"ordersIds":[")" + sellId +
                         R"("],"senderAddr":")" + claimed + R"("}})");
        forger.Broadcast(R"({"jsonrpc": "2.0", "method": "amend-orders", "params": {"orders":[)" + amended.dump() +
                         R"(],"senderAddr":")" + claimed + R"("}})");
    }
    forger.Broadcast("marker");
    ASSERT_TRUE(seenAtB.WaitFor([](const Recorder& r) { return r.Count("marker") == 1; }, 20s));
    const auto forged = [&](const Recorder& r) {
        size_t count = 0;
        for (const P2PMessage& message : r.Messages()) {
            count += message.sender == forgerGateway.GetAddress() && message.payload != "probe";
        }
        return count;
    };
    ASSERT_TRUE(seenAtB.WaitFor([&](const Recorder& r) { return forged(r) >= 5; }, 10s));
    b.proxy.WaitForDeliveries();
    ASSERT_NE(b.PeerOrder(sellId), nullptr);
    EXPECT_EQ(b.PeerOrder(sellId)->GetPrice(), float100_t("0.005"));
    EXPECT_EQ(b.PeerOrder(sellId)->GetAlphaAsset().current_amount, float100_t(1));
    b.proxy.UnregisterReceiver(&seenAtB);
    b.proxy.WaitForDeliveries();
}

TEST_F(OrderBookNetwork, ASilentNodesOrdersExpireItRestoresThemOnRestartAndALateNodeGetsThemFromTheStore) {
    const auto storeA = StoreIn(Folder("a-store"), 1);
    auto a = std::make_unique<Wallet>("wallet-a", enr, storeA);
    Wallet b("wallet-b", enr, StoreIn(Folder("b-store"), 2));
    ASSERT_TRUE(a->Connected());
    ASSERT_TRUE(b.Connected());
    const std::string address = a->Address();
    const auto [sellId, placed] = a->service->AddOrders({Order(OrderOperation::Sell, "2", "0.005")});
    ASSERT_TRUE(placed);
    ASSERT_TRUE(Eventually([&] { return b.PeerOrder(sellId) != nullptr; }, 20s));
    // Re-broadcasts keep it alive well past the expiry time.
    std::this_thread::sleep_for(9s);
    EXPECT_NE(b.PeerOrder(sellId), nullptr);

    // A goes silent without withdrawing anything: its order expires at B.
    a.reset();
    ASSERT_TRUE(Eventually([&] { return b.PeerOrder(sellId) == nullptr; }, 30s));

    // A comes back with the same keys and store and reinstates its saved orders.
    a = std::make_unique<Wallet>("wallet-a", enr, storeA);
    EXPECT_EQ(a->Address(), address);
    ASSERT_TRUE(a->Connected());
    std::optional<std::vector<OrderPtr>> saved;
    ASSERT_TRUE(velkor::core::database::sql::VelkorDatabase(storeA).GetAllOrders(saved, a->clientId.toStdString()));
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->size(), 1u);
    EXPECT_EQ(saved->front()->GetId(), sellId);
    const auto [restoredId, restored] = a->service->AddOrders(*saved);
    ASSERT_TRUE(restored);
    ASSERT_TRUE(Eventually([&] { return b.PeerOrder(restoredId) != nullptr; }, 20s));
    EXPECT_EQ(b.PeerOrder(restoredId)->GetMaker().network_address, address);

    // A node that joins now gets the order from the relay's store.
    Wallet late("wallet-late", enr, StoreIn(Folder("late-store"), 3));
    ASSERT_TRUE(late.Connected());
    ASSERT_TRUE(Eventually([&] { return late.PeerOrder(restoredId) != nullptr; }, 20s));
}

TEST_F(OrderBookNetwork, TheServicePlacesOnlyWhenConnectedAndStopWithdrawsOrdersButKeepsThemStored) {
    const auto store = StoreIn(Folder("a-store"), 1);
    Wallet a("wallet-a", enr, store);
    Recorder peerStatus;
    std::unique_ptr<IP2PGateway> peerOwned = MakeWalletGateway("wallet-peer", std::vector{enr});
    WakuGateway& peerGateway = AsWaku(*peerOwned);
    P2PGatewayProxy peer(peerGateway, kHistoryPeriod);
    Recorder seen;
    peer.RegisterReceiver(&seen);
    peer.RegisterNetworkStatusListener(&peerStatus);
    peerGateway.Start();
    ASSERT_TRUE(a.Connected());
    ASSERT_TRUE(ProbeUntil(a.proxy, "probe", [&] { return seen.CountFrom("probe", a.Address()) >= 1; }));
    EXPECT_TRUE(a.service->ServiceName().empty());
    const auto stored = [&] {
        std::optional<std::vector<OrderPtr>> orders;
        EXPECT_TRUE(velkor::core::database::sql::VelkorDatabase(store).GetAllOrders(orders, a.clientId.toStdString()));
        return orders.value_or(std::vector<OrderPtr>());
    };

    a.service->Disconnect();
    EXPECT_FALSE(a.service->AddOrders({Order(OrderOperation::Sell, "2", "0.005")}).second);
    EXPECT_TRUE(stored().empty());
    a.service->Connect();
    EXPECT_FALSE(a.service->AddOrders({}).second);

    const OrderPtr draft = Order(OrderOperation::Sell, "2", "0.005");
    const auto [firstId, placed] = a.service->AddOrders({draft, Order(OrderOperation::Buy, "1", "0.004")});
    ASSERT_TRUE(placed);
    EXPECT_NE(firstId, "draft");
    ASSERT_EQ(a.service->GetOrders().size(), 2u);
    for (const OrderPtr& order : a.service->GetOrders()) {
        EXPECT_EQ(order->GetId().size(), 32u);
        EXPECT_EQ(order->GetMaker().id, a.clientId.toStdString());
        EXPECT_EQ(order->GetMaker().network_address, a.Address());
    }
    EXPECT_EQ(stored().size(), 2u);
    // Each order travels in a notification of its own.
    const auto fromA = [&](const Recorder& r, const std::string& method) {
        size_t count = 0;
        for (const P2PMessage& message : r.Messages()) {
            count += message.sender == a.Address() && message.payload.find('"' + method + '"') != std::string::npos;
        }
        return count;
    };
    ASSERT_TRUE(seen.WaitFor([&](const Recorder& r) { return fromA(r, "add-orders") >= 2; }, 20s));
    // The own echo of each placement is answered once, however often the order is announced.
    ASSERT_TRUE(Eventually([&] { return a.Responses(firstId + " ok success") == 1; }, 20s));

    // A reconnection of the relay announces every own order again at once, each on its own
    // (the periodic re-send would carry both in one notification).
    const std::string secondId = a.service->GetOrders().back()->GetId();
    const auto aloneFromA = [&](const Recorder& r) {
        size_t count = 0;
        for (const P2PMessage& message : r.Messages()) {
            count += message.sender == a.Address() && message.payload.find(firstId) != std::string::npos &&
                     message.payload.find(secondId) == std::string::npos;
        }
        return count;
    };
    ASSERT_EQ(aloneFromA(seen), 1u);
    a.service->NetworkStatusChanged(P2PNetworkStatus::Disconnected);
    a.service->NetworkStatusChanged(P2PNetworkStatus::Connected);
    ASSERT_TRUE(seen.WaitFor([&](const Recorder& r) { return aloneFromA(r) >= 2; }, 20s));

    // An id that is not an own order spoils the whole delete.
    EXPECT_FALSE(a.service->DeleteOrders({firstId, "not-mine"}).second);
    EXPECT_EQ(a.service->GetOrders().size(), 2u);

    // Stopping withdraws the orders from the book but leaves them in the store for a restore.
    a.service->Stop();
    EXPECT_TRUE(a.service->GetOrders().empty());
    EXPECT_FALSE(a.service->IsConnected());
    ASSERT_TRUE(seen.WaitFor([&](const Recorder& r) { return fromA(r, "delete-orders") >= 2; }, 20s));
    a.proxy.WaitForDeliveries();
    EXPECT_EQ(stored().size(), 2u);
    peer.UnregisterReceiver(&seen);
    peer.WaitForDeliveries();
}

TEST_F(OrderBookNetwork, AnAnswerCountsOnlyFromTheNodeAskedAndUnansweredRequestsTimeOut) {
    Node a("wallet-a", enr);
    Node b("wallet-b", enr);
    Node c("wallet-c", enr);
    const std::array<Node*, 3> nodes{&a, &b, &c};
    for (Node* node : nodes) {
        ASSERT_TRUE(node->status.WaitFor([](const Recorder& r) { return r.LastStatus() == P2PNetworkStatus::Connected; }, 60s));
    }
    // Every node's messages reach the others before the one-off request and answers go out.
    for (Node* sender : nodes) {
        ASSERT_TRUE(ProbeUntil(sender->proxy, "probe", [&] {
            return std::all_of(nodes.begin(), nodes.end(), [&](Node* other) {
                return other == sender || other->seen.CountFrom("probe", sender->gateway.GetAddress()) >= 1;
            });
        }));
    }
    // The answered request gets a time-out that three relay deliveries on a loaded machine stay
    // well inside; the unanswered one a short one of its own.
    JsonRpcTransciever transceiver(a.proxy, 60s);
    JsonRpcTransciever impatient(a.proxy, 2s);
    MatchCandidate candidate{std::string(32, 'm'), tables.Order(OrderOperation::Sell, "s", "2", "0.5", "0.005", "b", b.gateway.GetAddress()),
                             tables.Order(OrderOperation::Buy, "t", "1", "0.5", "0.006", "a", a.gateway.GetAddress()),
                             float100_t(1), float100_t("0.005")};
    std::future<MatchAnswer> answer = transceiver.RequestMatchConfirmation(b.gateway.GetAddress(), candidate);
    const auto requestAtB = [&]() -> std::optional<P2PMessage> {
        for (const P2PMessage& message : b.seen.Messages()) {
            if (message.payload != "probe") {
                return message;
            }
        }
        return std::nullopt;
    };
    ASSERT_TRUE(b.seen.WaitFor([&](const Recorder&) { return requestAtB().has_value(); }, 20s));
    EXPECT_EQ(requestAtB()->sender, a.gateway.GetAddress());
    const nlohmann::json request = nlohmann::json::parse(requestAtB()->payload);
    ASSERT_EQ(request["method"], "match-confirmation-request");
    const uint64_t id = request["id"].get<uint64_t>();
    const auto response = [&](const std::string& address, const char* state) {
        return R"({"jsonrpc": "2.0", "result": {"address":")" + address + R"(","result":{"confirmed":")" + state +
               R"(","matchID":")" + candidate.id + R"("}}, "id": )" + std::to_string(id) + "}";
    };

    // A third node answers in B's name: the request stays open.
    const std::string forgedAnswer = response(b.gateway.GetAddress(), "confirmed");
    c.proxy.SendDirect(forgedAnswer, a.gateway.GetAddress());
    ASSERT_TRUE(a.seen.WaitFor([&](const Recorder& r) { return r.CountFrom(forgedAnswer, c.gateway.GetAddress()) == 1; }, 20s));
    a.proxy.WaitForDeliveries();
    EXPECT_EQ(answer.wait_for(0s), std::future_status::timeout);
    EXPECT_EQ(transceiver.PendingRequestCount(), 1u);

    // B's own answer settles it.
    b.proxy.SendDirect(response(b.gateway.GetAddress(), "rejected"), a.gateway.GetAddress());
    ASSERT_EQ(answer.wait_for(20s), std::future_status::ready);
    EXPECT_EQ(answer.get(), MatchAnswer(candidate.id, ConfirmationState::Rejected));

    // Nobody answers a request to an address no node has: it fails after the time-out.
    const auto asked = std::chrono::steady_clock::now();
    std::future<MatchAnswer> unanswered = impatient.RequestMatchConfirmation(std::string(130, 'f'), candidate);
    ASSERT_EQ(unanswered.wait_for(20s), std::future_status::ready);
    EXPECT_GE(std::chrono::steady_clock::now() - asked, 2s);
    try {
        unanswered.get();
        ADD_FAILURE() << "an unanswered request gave an answer";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Request timed out");
    }
    EXPECT_EQ(impatient.PendingRequestCount(), 0u);
    EXPECT_EQ(transceiver.PendingRequestCount(), 0u);
    a.proxy.UnregisterReceiver(&impatient);
    a.proxy.UnregisterReceiver(&transceiver);
    a.proxy.WaitForDeliveries();
}

TEST_F(OrderBookNetwork, APeerCannotSetTheMakersPriceNorTakeMoreThanItsOrderHolds) {
    Recorder seenAtA;
    Wallet a("wallet-a", enr, StoreIn(Folder("a-store"), 1));
    Node peer("wallet-peer", enr);
    a.proxy.RegisterReceiver(&seenAtA);
    ASSERT_TRUE(a.Connected());
    ASSERT_TRUE(peer.status.WaitFor(IsConnected, 60s));
    const std::string me = peer.gateway.GetAddress();
    ASSERT_TRUE(ProbeUntil(peer.proxy, "probe", [&] { return seenAtA.CountFrom("probe", me) >= 1; }));
    const auto [sellId, placed] = a.service->AddOrders({Order(OrderOperation::Sell, "2", "0.005")});
    ASSERT_TRUE(placed);
    nlohmann::json sell;
    ASSERT_TRUE(peer.seen.WaitFor([&](const Recorder& r) { return !(sell = AnnouncedOrder(r, a.Address(), sellId)).is_null(); }, 20s));

    // XMR/BTC compares prices to 6 digits and amounts to 1.
    const OrderPtr buy = tables.Order(OrderOperation::Buy, "peer-buy", "5", "0.5", "0.006", "peer", me);
    const OrderPtr sellToo = tables.Order(OrderOperation::Sell, "peer-sell", "5", "0.5", "0.004", "peer", me);
    struct Case {
        OrderPtr taker;
        const char* amount;
        const char* price;
    };
    const Case refused[] = {
        {buy, "1", "0"},     {buy, "1", "-0.005"}, {buy, "1", "0.00000001"}, {buy, "1", "0.004"},
        {buy, "1", "0.004999"}, {buy, "1", "0.006"}, {buy, "3", "0.005"},   {buy, "0", "0.005"},
        {buy, "-1", "0.005"}, {sellToo, "1", "0.005"},
    };
    uint64_t request = 1000;
    for (const Case& c : refused) {
        ++request;
        EXPECT_EQ(Ask(peer, a.Address(), MatchRequest(request, MatchId(request), sell, c.taker, c.amount, c.price, me)),
                  "rejected")
            << c.taker->GetId() << " " << c.amount << " at " << c.price;
    }
    EXPECT_TRUE(a.Trades().empty());

    // A price a hair off the order's, within the pair's precision: traded at the order's own price.
    ++request;
    EXPECT_EQ(Ask(peer, a.Address(), MatchRequest(request, MatchId(request), sell, buy, "1", "0.0050004", me)),
              "confirmed");
    ASSERT_EQ(a.Trades().size(), 1u);
    EXPECT_EQ(a.Trades().front()->GetId(), MatchId(request));
    EXPECT_EQ(a.Trades().front()->GetAlphaAsset().current_amount, float100_t(1));
    EXPECT_EQ(a.Trades().front()->GetBetaAsset().current_amount, float100_t("0.005"));
    ASSERT_TRUE(Eventually([&] { return a.OwnOrder(sellId) && a.OwnOrder(sellId)->GetAlphaAsset().current_amount == 1; }, 20s));
    EXPECT_EQ(a.OwnOrder(sellId)->GetBetaAsset().current_amount, float100_t("0.005"));
    a.proxy.UnregisterReceiver(&seenAtA);
    a.proxy.WaitForDeliveries();
}

TEST_F(OrderBookNetwork, ATradeIdIsTradedOnceEvenWhenAskedAgainAfterARestart) {
    const auto storeA = StoreIn(Folder("a-store"), 1);
    Recorder seenAtA;
    Node peer("wallet-peer", enr);
    const std::string me = peer.gateway.GetAddress();
    const OrderPtr buy = tables.Order(OrderOperation::Buy, "peer-buy", "5", "0.5", "0.006", "peer", me);
    // A wallet with a sell of 2 that the peer has heard of.
    const auto start = [&](std::unique_ptr<Wallet>& wallet, const OrderPtr& order, nlohmann::json& announced) {
        wallet = std::make_unique<Wallet>("wallet-a", enr, storeA);
        wallet->proxy.RegisterReceiver(&seenAtA);
        ASSERT_TRUE(wallet->Connected());
        ASSERT_TRUE(peer.status.WaitFor(IsConnected, 60s));
        ASSERT_TRUE(ProbeUntil(peer.proxy, "probe", [&] { return seenAtA.CountFrom("probe", me) >= 1; }));
        const auto [id, placed] = wallet->service->AddOrders({order});
        ASSERT_TRUE(placed);
        ASSERT_TRUE(peer.seen.WaitFor([&](const Recorder& r) { return !(announced = AnnouncedOrder(r, wallet->Address(), id)).is_null(); }, 20s));
    };
    const auto stop = [&](std::unique_ptr<Wallet>& wallet) {
        wallet->proxy.UnregisterReceiver(&seenAtA);
        wallet->proxy.WaitForDeliveries();
        wallet.reset();
    };
    std::unique_ptr<Wallet> a;
    nlohmann::json sell;
    start(a, Order(OrderOperation::Sell, "2", "0.005"), sell);
    if (HasFatalFailure()) {
        return stop(a);
    }
    const std::string sellId = sell["data"]["id"];
    const std::string first = MatchRequest(2001, MatchId(1), sell, buy, "0.5", "0.005", me);
    EXPECT_EQ(Ask(peer, a->Address(), first), "confirmed");
    ASSERT_EQ(a->Trades().size(), 1u);
    // The wallet's swap engine keeps the trade's swap in the store.
    ASSERT_TRUE(velkor::core::database::sql::VelkorDatabase(storeA).AddOrUpdateCoinSwap(
        velkor::core::swaps::coinswap::CoinSwap(a->Trades().front(), 1'800'000'000'000)));

    // The id with other terms is refused; the same request again gets its answer again; no trade.
    EXPECT_EQ(Ask(peer, a->Address(), MatchRequest(2002, MatchId(1), sell, buy, "1", "0.005", me)), "rejected");
    EXPECT_EQ(Ask(peer, a->Address(), first), "confirmed");
    EXPECT_EQ(a->Trades().size(), 1u);
    ASSERT_TRUE(Eventually([&] { return a->OwnOrder(sellId) && a->OwnOrder(sellId)->GetAlphaAsset().current_amount == float100_t("1.5"); }, 20s));

    // A restart forgets whatever the wallet kept in memory; it places a sell again.
    stop(a);
    nlohmann::json again;
    start(a, Order(OrderOperation::Sell, "2", "0.005"), again);
    if (HasFatalFailure()) {
        return stop(a);
    }
    const std::string againId = again["data"]["id"];
    EXPECT_EQ(Ask(peer, a->Address(), MatchRequest(2003, MatchId(1), again, buy, "0.5", "0.005", me)), "rejected");
    EXPECT_TRUE(a->Trades().empty());
    EXPECT_EQ(a->OwnOrder(againId)->GetAlphaAsset().current_amount, float100_t(2));
    std::optional<velkor::core::swaps::coinswap::CoinSwap> kept;
    ASSERT_TRUE(velkor::core::database::sql::VelkorDatabase(storeA).GetCoinSwap(MatchId(1), kept, std::nullopt));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->GetTrade()->GetAlphaAsset().current_amount, float100_t("0.5"));
    EXPECT_EQ(kept->GetTrade()->GetMakerOrder()->GetId(), sellId);
    // A new id for the same is traded: the refusal was the id's.
    const std::string second = MatchRequest(2004, MatchId(2), again, buy, "0.5", "0.005", me);
    EXPECT_EQ(Ask(peer, a->Address(), second), "confirmed");
    EXPECT_EQ(a->Trades().size(), 1u);

    // The wallet stops before its swap engine saved anything of that trade (a crash): the decision
    // was in memory only. Replayed after the restart, the request names an order of the earlier
    // run, which a restarted wallet never offers again under that id: refused, nothing traded.
    stop(a);
    nlohmann::json third;
    start(a, Order(OrderOperation::Sell, "2", "0.005"), third);
    if (HasFatalFailure()) {
        return stop(a);
    }
    EXPECT_NE(third["data"]["id"], again["data"]["id"]);
    EXPECT_EQ(Ask(peer, a->Address(), second), "rejected");
    EXPECT_TRUE(a->Trades().empty());
    EXPECT_EQ(a->OwnOrder(third["data"]["id"])->GetAlphaAsset().current_amount, float100_t(2));
    stop(a);
}

TEST_F(OrderBookNetwork, AMatchRequestThatReachesTheMakerAfterTheAskerGaveUpIsNotAnsweredAndTheOrderStays) {
    ConnectionHold hold;
    Wallet a("wallet-a", enr, StoreIn(Folder("a-store"), 1), &hold);
    struct Releaser {
        ConnectionHold& hold;
        ~Releaser() { hold.Release(); }
    } releaser{hold};
    Wallet b("wallet-b", enr, StoreIn(Folder("b-store"), 2));
    Recorder seenAtA;
    Recorder seenAtB;
    a.proxy.RegisterReceiver(&seenAtA);
    b.proxy.RegisterReceiver(&seenAtB);
    // A's node has its peers, but its relay is still busy with the connection: what A sends reaches
    // B, what reaches A's node waits.
    ASSERT_TRUE(hold.WaitEntered(60s));
    ASSERT_TRUE(b.Connected());
    ASSERT_TRUE(ProbeUntil(a.gateway, "probe", [&] { return seenAtB.CountFrom("probe", a.Address()) >= 1; }));
    const auto [sellId, placed] = a.service->AddOrders({Order(OrderOperation::Sell, "1", "0.005")});
    ASSERT_TRUE(placed);
    ASSERT_TRUE(Eventually([&] { return b.PeerOrder(sellId) != nullptr; }, 20s));

    // B's buy crosses it: B asks A on its own echo, gives the match up after its wait, and then
    // withdraws the buy.
    const auto [buyId, bought] = b.service->AddOrders({Order(OrderOperation::Buy, "1", "0.006")});
    ASSERT_TRUE(bought);
    ASSERT_TRUE(Eventually([&] { return b.service->GetOrderBook().GetOrder(buyId, true) != nullptr; }, 20s));
    std::this_thread::sleep_for(NegotiationTimeouts{}.answerWait + 3s);
    EXPECT_TRUE(b.Trades().empty());
    ASSERT_TRUE(b.service->DeleteOrders({buyId}).second);
    ASSERT_TRUE(Eventually([&] { return b.OwnOrder(buyId) == nullptr; }, 20s));

    // A's relay gets on: B's request reaches A now, with the history and perhaps live behind it.
    hold.Release();
    ASSERT_TRUE(a.Connected());
    const auto requests = [&](const Recorder& r, bool replayed) {
        std::vector<std::string> ids;
        for (const P2PMessage& message : r.Messages()) {
            const auto text = nlohmann::json::parse(message.payload, nullptr, false);
            if (message.sender == b.Address() && message.replayed == replayed && text.is_object() &&
                text.value("method", "") == "match-confirmation-request") {
                ids.push_back(text["params"]["candidate"]["id"]);
            }
        }
        return ids;
    };
    ASSERT_TRUE(seenAtA.WaitFor([&](const Recorder& r) { return !requests(r, true).empty(); }, 20s));
    a.proxy.WaitForDeliveries();
    std::cout << "B's request reached A " << requests(seenAtA, true).size() << " time(s) with the history and "
              << requests(seenAtA, false).size() << " time(s) live\n";
    // Nothing answered it: A made no trade B never runs, and A's order stands whole.
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(a.Trades().empty());
    ASSERT_NE(a.OwnOrder(sellId), nullptr);
    EXPECT_EQ(a.OwnOrder(sellId)->GetAlphaAsset().current_amount, float100_t(1));
    for (const P2PMessage& message : seenAtB.Messages()) {
        EXPECT_FALSE(message.sender == a.Address() && message.payload.find("\"result\"") != std::string::npos)
            << "A answered: " << message.payload;
    }

    // The order still trades, with a buy asked about in time: one trade, known to both.
    const auto [againId, again] = b.service->AddOrders({Order(OrderOperation::Buy, "1", "0.006")});
    ASSERT_TRUE(again);
    ASSERT_TRUE(Eventually([&] { return a.Trades().size() == 1 && b.Trades().size() == 1; }, 30s))
        << "A made " << a.Trades().size() << " trade(s), B " << b.Trades().size();
    EXPECT_EQ(a.Trades().front()->GetId(), b.Trades().front()->GetId());
    EXPECT_EQ(a.Trades().front()->GetMakerOrder()->GetId(), sellId);
    EXPECT_EQ(a.Trades().front()->GetTakerOrder()->GetId(), againId);
    a.proxy.UnregisterReceiver(&seenAtA);
    b.proxy.UnregisterReceiver(&seenAtB);
    a.proxy.WaitForDeliveries();
    b.proxy.WaitForDeliveries();
}
