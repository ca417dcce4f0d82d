#pragma once

#include "core/orders/OrderPtr.h"

#include <string>
#include <vector>

namespace velkor::orderservice_distributed {

// One link of the chain that announces this node's own orders to every peer.
class IOrderTransmitter {
public:
    virtual ~IOrderTransmitter() = default;
    // Announces the orders as new ("add-orders") or changed ("amend-orders").
    virtual void SendOrders(const core::orders::Orders& orders, bool isAmend) = 0;
    // Withdraws the orders; false when some id could not be withdrawn now.
    virtual bool SendDeleteOrders(const std::vector<std::string>& ids) = 0;
};

}  // namespace velkor::orderservice_distributed
