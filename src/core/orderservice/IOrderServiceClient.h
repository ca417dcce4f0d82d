#pragma once

// The order service as the wallet and the user interface see it: a network service that places,
// amends and deletes the user's own orders, keeps them in a list under a mutex, and reports new
// trades and order-book changes through Qt signals.

#include "app/utils/ThreadSafety.h"
#include "core/network/service/INetworkService.h"
#include "core/orders/OrderPtr.h"
#include "core/trades/TradePtr.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace velkor::core::orderservice {

class IOrderServiceClient : public velkor::core::network::INetworkService {
    Q_OBJECT

public:
    // Stopped and disconnected, with no own orders.
    explicit IOrderServiceClient(QObject* parent = nullptr);

    // True when the service can send (its connection state is connected).
    virtual bool IsConnected() const = 0;
    // Sends and stores new orders; the id given to the first order and true, or false when
    // nothing was sent.
    virtual std::pair<std::string, bool> AddOrders(velkor::core::orders::Orders orders) = 0;
    // Sends and stores amendments; as AddOrders.
    virtual std::pair<std::string, bool> AmendOrders(velkor::core::orders::Orders orders) = 0;
    // Withdraws own orders by id; false when an id is not an own order or nothing was sent.
    virtual std::pair<std::string, bool> DeleteOrders(const std::vector<std::string>& ids) = 0;

    // A copy of the own orders taken under the mutex; the copy shares the order objects.
    velkor::core::orders::Orders GetOrders() const;

Q_SIGNALS:
    void OrdersListChanged();
    void NewTrade(velkor::core::trades::TradePtr trade);
    void ReceivedResponse(QString request_id, bool success, QString message);
    void OrderAdded(velkor::core::orders::ConstOrderPtr order);
    void OrderDeleted(velkor::core::orders::ConstOrderPtr order);
    void OrderUpdated(velkor::core::orders::ConstOrderPtr order);

protected:
    // Changed only by the implementation, only under orders_mutex, and OrdersListChanged is
    // emitted after the mutex is released.
    velkor::core::orders::Orders orders GUARDED_BY(orders_mutex);
    mutable utils::Mutex orders_mutex;
};

}  // namespace velkor::core::orderservice
