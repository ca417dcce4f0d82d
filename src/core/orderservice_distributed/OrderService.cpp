/*
 * Wires the order pipeline together and turns its events into Qt signals, list changes and
 * database writes. User calls go out through ownOrders_, pingTransmitter_ and transceiver_;
 * deliveries come back through transceiver_ and pingReceiver_, which feeds this service, the order
 * book and ownOrders_. The book's matches go to the negotiator, whose trades end in OnNewTrade.
 * The order list is shared between threads under orders_mutex, and lifecycleMutex_ settles races
 * between relay status changes and Start or Stop. Withdrawing orders needs the connected state, so
 * Stop does that before it disconnects.
 */
#include "core/orderservice_distributed/OrderService.h"

#include "app/utils/Log.h"
#include "core/assets/Assets.h"
#include "core/coins/Coins.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/orderservice_distributed/JsonRpcTransciever.h"
#include "core/orderservice_distributed/MatchNegotiator.h"
#include "core/orderservice_distributed/Matcher.h"
#include "core/orderservice_distributed/OrderBookController.h"
#include "core/orderservice_distributed/OrderPingReceiver.h"
#include "core/orderservice_distributed/OrderPingTransmitter.h"
#include "core/orderservice_distributed/OrderTransmitController.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderId.h"
#include "core/orders/OrderValidator.h"
#include "core/p2p/P2PGatewayProxy.h"
#include "core/swaps/coinswap/CoinSwap.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <future>

namespace velkor::orderservice_distributed {

using core::orders::OrderPtr;
using core::orders::Orders;

namespace {

// How long a new connection waits for the relay's history to reach the order book.
constexpr std::chrono::seconds kHistoryReplayLimit{30};

void Entering(const char* operation) {
    VLOG_VERBOSE(velkor::log::OrderService) << "Entering OrderServiceClient::" << operation;
}
}  // namespace

// Builds the pipeline from the relay outwards, because each stage is handed references or pointers
// to stages built before it. Listeners are attached after all stages exist, except pingReceiver_,
// which installs itself in the transceiver as it is built.
OrderService::OrderService(core::wallet::P2PGatewayProxy& proxy, Ticks refreshPeriod,
                           const core::database::DatabaseSettings& databaseSettings, QString clientId,
                           QObject* parent)
    : IOrderServiceClient(parent),
      coins_(std::make_shared<core::coins::Coins>(true)),
      assets_(std::make_shared<core::assets::Assets>(coins_)),
      pairs_(std::make_shared<core::currencies::CurrencyPairs>(assets_)),
      proxy_(proxy),
      databaseSettings_(databaseSettings),
      clientId_(clientId.toStdString()) {
    Entering("OrderServiceClient");
    // The peers wait as this node does: a request is answered only within half of that wait, the
    // other half being the way there and back.
    const NegotiationTimeouts timeouts{};
    transceiver_ = std::make_unique<JsonRpcTransciever>(proxy_, std::chrono::seconds(30), timeouts.answerWait / 2);
    pingTransmitter_ = std::make_unique<OrderPingTransmitter>(*transceiver_, refreshPeriod);
    pingReceiver_ = std::make_unique<OrderPingReceiver>(
        static_cast<SingleNotifier<IOrderReceiveListener>&>(*transceiver_), refreshPeriod);
    ownOrders_ = std::make_unique<OrderTransmitController>(*pingTransmitter_);
    matcher_ = std::make_unique<Matcher>(pairs_);
    orderBook_ = std::make_unique<OrderBookController>(*matcher_, pairs_, proxy_.GetAddress());
    negotiator_ = std::make_unique<MatchNegotiator>(
        transceiver_.get(), ownOrders_.get(),
        static_cast<Notifier<IMatchStateChangeNotificationListener>*>(transceiver_.get()), pairs_,
        timeouts, [this](const std::string& tradeId) { return TradeIdTaken(tradeId); });

    proxy_.RegisterNetworkStatusListener(this);
    // One filtered delivery serves three listeners: this service answers with signals and
    // withdraws leftovers, the book files and matches, and ownOrders_ sees the echoes of this
    // node's own orders.
    pingReceiver_->RegisterListener(this);
    pingReceiver_->RegisterListener(orderBook_.get());
    pingReceiver_->RegisterListener(ownOrders_.get());
    orderBook_->RegisterListener(this);
    negotiator_->RegisterListener(this);
    matcher_->SetListener(negotiator_.get());
    // The transceiver has several notifier bases, so the base is named to pick the listener slot
    // for confirmation requests.
    transceiver_->SingleNotifier<IMatchConfirmationRequestListener>::SetListener(negotiator_.get());
}

OrderService::~OrderService() {
    // Comes first so that no further status change is sent here to restart the re-sender or match
    // against a book about to go.
    proxy_.UnregisterNetworkStatusListener(this);
    // No relay delivery may reach the pipeline while it goes.
    proxy_.UnregisterReceiver(transceiver_.get());
    proxy_.WaitForDeliveries();
    pingTransmitter_->Stop();
    pingReceiver_->Stop();
    // No echo comes any more: negotiations still settling must not wait for one.
    ownOrders_->Close();
    // Users go before what they use, the reverse of construction. The negotiator must go here in
    // the body: its callback reaches TradeIdTaken, which reads databaseSettings_, and that member
    // is declared after negotiator_ and would otherwise be destroyed before it.
    negotiator_.reset();
    orderBook_.reset();
    matcher_.reset();
    ownOrders_.reset();
    pingReceiver_.reset();
    pingTransmitter_.reset();
    transceiver_.reset();
}

const std::string& OrderService::RelayAddress() const {
    return proxy_.GetAddress();
}

void OrderService::Connect() {
    Entering("Connect");
    SetConnectionState(ConnectionState::Connected);
}

void OrderService::Disconnect() {
    Entering("Disconnect");
    SetConnectionState(ConnectionState::Disconnected);
}

void OrderService::Reconnect() {
    Entering("Reconnect");
    Disconnect();
    Connect();
}

// Tells whether Connect was called without a later Disconnect. The relay's own status is tracked
// apart, in lastStatus_, and NetworkStatusChanged does not alter this state.
bool OrderService::IsConnected() const {
    return GetConnectionState() == ConnectionState::Connected;
}

std::string OrderService::ServiceName() const {
    Entering("ServiceName");
    return std::string();
}

std::pair<std::string, bool> OrderService::AddOrders(Orders orders) {
    Entering("AddOrders");
    // The maker address must be the address this node sends from, since receivers drop an order
    // whose maker differs from its sender.
    nlohmann::json stamp = {{"maker", {{"id", clientId_}, {"network_address", RelayAddress()}}}};
    Orders placed;
    try {
        for (const OrderPtr& order : orders) {
            if (!order) {
                continue;
            }
            // Each order gets its own new id, so placing the same order object twice gives two
            // separate orders. The clone leaves the caller's object out of it.
            stamp["id"] = core::orders::GenerateOrderId(32);
            placed.push_back(OrderPtr(order->Clone(stamp)));
        }
    } catch (const std::exception& e) {
        VLOG_ERROR(velkor::log::OrderService) << "Failed to prepare orders: " << e.what();
        // Nothing has been sent or listed yet, so one order that cannot be cloned stops the whole
        // batch.
        return {std::string(), false};
    }
    if (!IsConnected()) {
        return {std::string(), false};
    }
    ownOrders_->SendOrders(placed, false);
    AddMyOrders(placed);
    if (placed.empty()) {
        return {std::string(), false};
    }
    // A batch is answered with the id of its first order only; an empty batch, or one of nothing
    // but null orders, counts as failure.
    return {placed.front()->GetId(), true};
}

std::pair<std::string, bool> OrderService::AmendOrders(Orders orders) {
    Entering("AmendOrders");
    // Nulls must go first: AddMyOrders and the return value below read the id of each order
    // without checking it. `orders` is the parameter here and hides the inherited list of the same
    // name.
    orders.erase(std::remove(orders.begin(), orders.end(), nullptr), orders.end());
    ownOrders_->SendOrders(orders, true);
    AddMyOrders(orders);
    if (orders.empty()) {
        return {std::string(), false};
    }
    return {orders.front()->GetId(), true};
}

std::pair<std::string, bool> OrderService::DeleteOrders(const std::vector<std::string>& ids) {
    Entering("DeleteOrders");
    {
        utils::LockGuard lock(orders_mutex);
        // All or nothing: with ids {a, b} and only a in the list, the call fails before anything
        // is sent and a stays in place too.
        for (const std::string& id : ids) {
            const bool own = std::any_of(orders.begin(), orders.end(),
                                         [&](const OrderPtr& order) { return order->GetId() == id; });
            if (!own) {
                return {std::string(), false};
            }
        }
    }
    if (!IsConnected()) {
        return {std::string(), false};
    }
    // Orders held by a negotiation stay; the others leave the list when their delete comes back.
    if (!ownOrders_->SendDeleteOrders(ids)) {
        return {std::string(), false};
    }
    // The list is cleared right here for orders whose delete went out. When the echo arrives,
    // OnOrderDeleted no longer finds the id listed and does not delete it a second time.
    DeleteMyOrders(ids);
    for (const std::string& id : ids) {
        negotiator_->RemoveMatchGroupController(id);
    }
    if (ids.empty()) {
        return {std::string(), false};
    }
    return {ids.front(), true};
}

void OrderService::AddMyOrders(const Orders& added) {
    // Opened before the list is touched, so if no database can be made the list stays as it was.
    const auto database = core::database::sql::MakeVelkorDatabase(databaseSettings_);
    if (!database) {
        VLOG_ERROR(velkor::log::OrderService) << "Error creating database instance";
        return;
    }
    {
        utils::LockGuard lock(orders_mutex);
        // Replaces by id or appends, which lets new orders, amendments and changes coming back
        // from the book share this method. Entries must not be null.
        for (const OrderPtr& order : added) {
            const auto found = std::find_if(orders.begin(), orders.end(),
                                            [&](const OrderPtr& listed) { return listed->GetId() == order->GetId(); });
            if (found != orders.end()) {
                *found = order;
            } else {
                orders.push_back(order);
            }
        }
    }
    // Written after the lock is released, so readers of the list do not wait for the database. A
    // failed write is logged, and the list keeps the orders.
    if (!database->AddOrUpdateOrders(added)) {
        VLOG_ERROR(velkor::log::OrderService) << "Failed to add or update orders to database";
    }
    Q_EMIT OrdersListChanged();
}

void OrderService::DeleteMyOrders(const std::vector<std::string>& ids) {
    {
        utils::LockGuard lock(orders_mutex);
        orders.erase(std::remove_if(orders.begin(), orders.end(),
                                    [&](const OrderPtr& order) {
                                        return std::find(ids.begin(), ids.end(), order->GetId()) != ids.end();
                                    }),
                     orders.end());
    }
    // Stop sets this flag before it withdraws the orders: they leave the list, but their rows stay
    // for restoring.
    if (keepInStore_.load()) {
        return;
    }
    const auto database = core::database::sql::MakeVelkorDatabase(databaseSettings_);
    if (!database) {
        VLOG_ERROR(velkor::log::OrderService) << "Error creating database instance";
        return;
    }
    if (!database->DeleteOrders(ids, clientId_)) {
        VLOG_ERROR(velkor::log::OrderService) << "Failed to delete orders from database";
    }
    Q_EMIT OrdersListChanged();
}

void OrderService::OnOrdersAdded(const std::string& senderAddress, const Orders& received, bool) {
    if (received.empty()) {
        return;
    }
    // Done before validation, so an earlier run's order is withdrawn even when the batch it came
    // in is found invalid.
    WithdrawLeftovers(senderAddress, received);
    const QString firstId = received.front() ? QString::fromStdString(received.front()->GetId()) : QString();
    // The batch is validated as a whole and gets one response under its first order's id. This
    // only decides the signal; the order book does its own validation when filing.
    const auto [valid, message] = core::orders::OrderValidator::Validate(assets_, pairs_, std::nullopt, received);
    if (valid) {
        Q_EMIT ReceivedResponse(firstId, true, QStringLiteral(" success"));
    } else {
        VLOG_ERROR(velkor::log::OrderService) << "Received invalid orders";
        Q_EMIT ReceivedResponse(firstId, false, QString::fromStdString(message));
    }
}

void OrderService::WithdrawLeftovers(const std::string& senderAddress, const Orders& received) {
    // The check for an empty sender matters while the relay keys are not loaded: this node's
    // address may then be empty as well and would compare equal.
    if (senderAddress.empty() || senderAddress != RelayAddress()) {
        return;
    }
    // An order under this node's own address that this run never placed was announced by an
    // earlier run that ended without withdrawing it (killed, crashed) and comes back from the
    // relay's history. Its saved copy is offered for reinstating under a new id, so the old one
    // is withdrawn: left standing, every book would show the order twice until it expired, and
    // this node's own book for good.
    std::vector<std::string> leftovers;
    for (const OrderPtr& order : received) {
        // Asks ownOrders_ and not the list, because AddOrders fills the list only after sending,
        // and the echo of a new order may arrive before that.
        if (order && order->GetMaker().network_address == senderAddress && !ownOrders_->GetOrder(order->GetId())) {
            leftovers.push_back(order->GetId());
        }
    }
    if (!leftovers.empty()) {
        VLOG_INFO(velkor::log::OrderService) << "Withdrawing " << leftovers.size() << " order(s) of an earlier run";
        // Goes straight to the ping transmitter because ownOrders_ has just answered that it does
        // not hold these ids. The echo of the delete then comes back through pingReceiver_, which
        // marks the ids as deleted, and reaches the order book.
        pingTransmitter_->SendDeleteOrders(leftovers);
    }
}

void OrderService::OnOrdersDeleted(const std::string&, const std::vector<std::string>& ids) {
    if (ids.empty()) {
        return;
    }
    // Expired orders are reported here as well as withdrawn ones; only the first id of the batch
    // is named.
    Q_EMIT ReceivedResponse(QString::fromStdString(ids.front()), true, QStringLiteral(" success"));
}

void OrderService::OnOrderAdded(OrderPtr order) {
    Q_EMIT OrderAdded(order);
}

void OrderService::OnOrderAmended(OrderPtr order) {
    if (order->GetMaker().network_address == RelayAddress()) {
        bool listed = false;
        {
            utils::LockGuard lock(orders_mutex);
            listed = std::any_of(orders.begin(), orders.end(),
                                 [&](const OrderPtr& own) { return own->GetId() == order->GetId(); });
        }
        // AddMyOrders appends ids it does not find, so without this test an amendment echoed after
        // the order was withdrawn would put it back into the list and the database. The lock is
        // released first because AddMyOrders takes it itself.
        if (listed) {
            AddMyOrders({order});
        }
    }
    Q_EMIT OrderUpdated(order);
}

void OrderService::OnOrderDeleted(OrderPtr order) {
    if (order->GetMaker().network_address == RelayAddress()) {
        bool listed = false;
        {
            utils::LockGuard lock(orders_mutex);
            listed = std::any_of(orders.begin(), orders.end(),
                                 [&](const OrderPtr& own) { return own->GetId() == order->GetId(); });
        }
        // An earlier run's order withdrawn above keeps its saved copy for the user to reinstate.
        if (listed) {
            DeleteMyOrders({order->GetId()});
        }
    }
    Q_EMIT OrderDeleted(order);
}

bool OrderService::TradeIdTaken(const std::string& tradeId) const {
    // A store without its key can hold no swap record, so no trade of any id.
    if (!databaseSettings_.HasRowKeys()) {
        return false;
    }
    const auto database = core::database::sql::MakeVelkorDatabase(databaseSettings_);
    std::optional<core::swaps::coinswap::CoinSwap> stored;
    if (!database || !database->GetCoinSwap(tradeId, stored, std::nullopt)) {
        VLOG_ERROR(velkor::log::OrderService) << "Could not look up the trades of id " << tradeId;
        // A failed lookup counts as taken, so an unreadable store cannot lead to a second trade
        // under an id already in use.
        return true;
    }
    return stored.has_value();
}

void OrderService::OnNewTrade(core::trades::TradePtr trade) {
    Q_EMIT NewTrade(trade);
}

void OrderService::NetworkStatusChanged(P2PNetworkStatus status) {
    if (status == P2PNetworkStatus::Connected) {
        {
            utils::LockGuard lock(lifecycleMutex_);
            // Acts on a change only. After Connected, a second Connected returns here without
            // announcing or matching again; once Disconnected has been stored, the next Connected
            // acts.
            if (!running_ || lastStatus_.load() == P2PNetworkStatus::Connected) {
                return;
            }
            // Own orders are announced before the wait, so peers need not wait for the replay to
            // see them.
            pingTransmitter_->Start();
            lastStatus_.store(P2PNetworkStatus::Connected);
        }
        // The peers' orders of the last period come with the relay's history replay, which the
        // proxy queued before this service heard of the connection: match once they are filed.
        // A replay still running after the limit (a listener stuck) is not waited for longer.
        if (proxy_.DeliveredSoFar().wait_for(kHistoryReplayLimit) != std::future_status::ready) {
            VLOG_WARN(velkor::log::OrderService) << "The relay's history was not filed within "
                                                 << kHistoryReplayLimit.count() << " s; matching without it";
        }
        utils::LockGuard lock(lifecycleMutex_);
        // The mutex was free during the wait, so that Stop need not sit through up to 30 s. The
        // service may have been stopped meanwhile, hence the second look at running_.
        if (running_) {
            orderBook_->MatchAllOwnOrders();
        }
    } else if (status == P2PNetworkStatus::Disconnected) {
        utils::LockGuard lock(lifecycleMutex_);
        // lastStatus_ begins as Initial, so a first Disconnected also gets past this test.
        // Statuses other than Connected and Disconnected change nothing.
        if (!running_ || lastStatus_.load() == P2PNetworkStatus::Disconnected) {
            return;
        }
        pingTransmitter_->Stop();
        lastStatus_.store(P2PNetworkStatus::Disconnected);
    }
}

bool OrderService::IsAnnouncing() {
    return pingTransmitter_->IsRunning();
}

void OrderService::Start() {
    if (GetServiceState() == ServiceState::Started) {
        return;
    }
    Connect();
    Entering("Start");
    pingReceiver_->Start();
    // Orders still recorded go out at once, without waiting for a relay status change; while
    // running_ is unset, NetworkStatusChanged returns without acting.
    pingTransmitter_->Start();
    {
        utils::LockGuard lock(lifecycleMutex_);
        running_ = true;
    }
    SetServiceState(ServiceState::Started);
}

void OrderService::Stop() {
    if (GetServiceState() == ServiceState::Stopped) {
        return;
    }
    Entering("Stop");
    {
        // Waits for a status change being acted on; none acts after this.
        utils::LockGuard lock(lifecycleMutex_);
        running_ = false;
    }
    // The ids are copied out because DeleteOrders locks orders_mutex itself and removes entries
    // from the list.
    std::vector<std::string> ids;
    {
        utils::LockGuard lock(orders_mutex);
        for (const OrderPtr& order : orders) {
            ids.push_back(order->GetId());
        }
    }
    if (!ids.empty()) {
        // Peers drop the orders while the database keeps them for the user to restore.
        keepInStore_.store(true);
        DeleteOrders(ids);
    }
    pingTransmitter_->Stop();
    pingReceiver_->Stop();
    // Must follow the withdrawal above: DeleteOrders refuses to send once the state is no longer
    // Connected, and peers would then keep the orders until they expire.
    Disconnect();
    SetServiceState(ServiceState::Stopped);
}

void OrderService::Restart() {
    Entering("Restart");
    Stop();
    Start();
}

}  // namespace velkor::orderservice_distributed

#include "moc_OrderService.cpp"
