#pragma once

#include "core/orders/OrderPtr.h"

#include <string>
#include <vector>

namespace velkor::orderservice_distributed {

// Told of the order notifications that reach this node. The sender is the relay address that
// signed the notification, or empty for orders that expired here.
class IOrderReceiveListener {
public:
    virtual ~IOrderReceiveListener() = default;
    virtual void OnOrdersAdded(const std::string& senderAddress, const core::orders::Orders& orders,
                               bool isAmend) = 0;
    virtual void OnOrdersDeleted(const std::string& senderAddress, const std::vector<std::string>& ids) = 0;
};

}  // namespace velkor::orderservice_distributed
