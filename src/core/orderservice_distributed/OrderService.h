#pragma once

#include "app/utils/ThreadSafety.h"

#include "core/currencies/CurrencyPairs.h"
#include "core/identity/DatabaseSettings.h"
#include "core/orderservice_distributed/INewTradeListener.h"
#include "core/orderservice_distributed/IOrderBookStateListener.h"
#include "core/orderservice_distributed/IOrderReceiveListener.h"
#include "core/orderservice_distributed/OrderTime.h"
#include "core/orderservice/IOrderServiceClient.h"
#include "core/p2p/IP2PNetworkStatusListener.h"

#include <atomic>
#include <memory>
#include <mutex>


namespace velkor::core::wallet {
class P2PGatewayProxy;
}

namespace velkor::orderservice_distributed {

class JsonRpcTransciever;
class MatchNegotiator;
class Matcher;
class OrderBookController;
class OrderPingReceiver;
class OrderPingTransmitter;
class OrderTransmitController;

// The order service without a server: places, amends and withdraws the user's orders over the
// relay, keeps them in its list and the database, keeps the shared order book, matches own orders
// against it, negotiates the matches with their peers and announces every agreed trade. It builds
// and owns the whole order-book pipeline.
class OrderService : public core::orderservice::IOrderServiceClient,
                     public IOrderReceiveListener,
                     public IOrderBookStateListener,
                     public INewTradeListener,
                     public IP2PNetworkStatusListener {
    Q_OBJECT
    Q_INTERFACES(velkor::common::IService)

public:
    // `proxy` must outlive the service. `refreshPeriod` is how often own orders are announced
    // again (120 s in the wallet); peers' orders not announced for that long plus 1 s expire.
    OrderService(core::wallet::P2PGatewayProxy& proxy, Ticks refreshPeriod,
                 const core::database::DatabaseSettings& databaseSettings, QString clientId,
                 QObject* parent = nullptr);
    // Detaches from the relay and waits for deliveries, decisions and negotiations in progress.
    ~OrderService() override;

    void Connect() override;
    void Disconnect() override;
    void Reconnect() override;
    bool IsConnected() const override;
    std::pair<std::string, bool> AddOrders(core::orders::Orders orders) override;
    std::pair<std::string, bool> AmendOrders(core::orders::Orders orders) override;
    std::pair<std::string, bool> DeleteOrders(const std::vector<std::string>& ids) override;

    std::string ServiceName() const override;
    void Start() override;
    void Stop() override;
    void Restart() override;

    void OnOrdersAdded(const std::string& senderAddress, const core::orders::Orders& orders, bool isAmend) override;
    void OnOrdersDeleted(const std::string& senderAddress, const std::vector<std::string>& ids) override;
    void OnOrderAdded(core::orders::OrderPtr order) override;
    void OnOrderAmended(core::orders::OrderPtr order) override;
    void OnOrderDeleted(core::orders::OrderPtr order) override;
    void OnNewTrade(core::trades::TradePtr trade) override;
    void NetworkStatusChanged(P2PNetworkStatus status) override;

    // The order book as this node sees it (for views and tests).
    OrderBookController& GetOrderBook() { return *orderBook_; }
    MatchNegotiator& GetNegotiator() { return *negotiator_; }
    // True while own orders are announced again periodically.
    bool IsAnnouncing();

private:
    void AddMyOrders(const core::orders::Orders& orders);
    void DeleteMyOrders(const std::vector<std::string>& ids);
    // Withdraws the own orders in `received` that this run did not place.
    void WithdrawLeftovers(const std::string& senderAddress, const core::orders::Orders& received);
    const std::string& RelayAddress() const;
    // True when the store holds the swap of a trade of this id, or cannot be read.
    bool TradeIdTaken(const std::string& tradeId) const;

    std::shared_ptr<core::coins::Coins> coins_;
    std::shared_ptr<core::assets::Assets> assets_;
    core::currencies::CurrencyPairsPtr pairs_;
    core::wallet::P2PGatewayProxy& proxy_;
    std::unique_ptr<JsonRpcTransciever> transceiver_;
    std::unique_ptr<OrderPingTransmitter> pingTransmitter_;
    std::unique_ptr<OrderPingReceiver> pingReceiver_;
    std::unique_ptr<OrderTransmitController> ownOrders_;
    std::unique_ptr<Matcher> matcher_;
    std::unique_ptr<OrderBookController> orderBook_;
    std::unique_ptr<MatchNegotiator> negotiator_;
    core::database::DatabaseSettings databaseSettings_;
    std::string clientId_;
    std::atomic<bool> keepInStore_{false};
    std::atomic<P2PNetworkStatus> lastStatus_{P2PNetworkStatus::Initial};
    // Start and Stop change `running_` under this mutex, and a relay status change acts only
    // under it while `running_` is set: a status arriving on the relay's thread as the user stops
    // the service can then neither restart the re-sender nor match after Stop.
    utils::Mutex lifecycleMutex_;
    bool running_ GUARDED_BY(lifecycleMutex_) = false;
};

}  // namespace velkor::orderservice_distributed
