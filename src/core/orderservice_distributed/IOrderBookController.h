#pragma once

#include "core/orders/OrderPtr.h"

#include <string>

namespace velkor::orderservice_distributed {

// This node's view of the shared order book: own orders and peers' orders apart.
class IOrderBookController {
public:
    virtual ~IOrderBookController() = default;
    // Files new orders; false when the list is empty or any order could not be filed.
    virtual bool AddOrders(const core::orders::Orders& orders, bool isOwn) = 0;
    // Replaces stored orders (an unknown id is filed as new); false when a fallback add failed.
    virtual bool AmendOrders(const core::orders::Orders& orders, bool isOwn) = 0;
    // Removes one order; false when it is not stored.
    virtual bool DeleteOrder(const std::string& id, bool isOwn) = 0;
    // The stored order, or empty.
    virtual core::orders::OrderPtr GetOrder(const std::string& id, bool isOwn) = 0;
};

}  // namespace velkor::orderservice_distributed
