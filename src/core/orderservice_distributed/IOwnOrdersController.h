#pragma once

#include "core/orders/OrderPtr.h"

#include <string>

namespace velkor::orderservice_distributed {

// The lock state of this node's own orders while matches are negotiated.
class IOwnOrdersController {
public:
    virtual ~IOwnOrdersController() = default;
    // True when the order was unlocked and is now locked; false when absent or already locked.
    virtual bool Lock(const std::string& id) = 0;
    virtual void Unlock(const std::string& id) = 0;
    // Withdraws a locked order and returns once its delete came back (or the wait gave up).
    virtual void DeleteAndUnlock(const std::string& id) = 0;
    // Announces the new version of a locked order, returns once it came back (or the wait gave
    // up), and unlocks it.
    virtual void AmendAndUnlock(const std::string& id, const core::orders::OrderPtr& order) = 0;
    // The last version sent, or empty.
    virtual core::orders::OrderPtr GetOrder(const std::string& id) = 0;
    virtual core::orders::Orders GetOrders() = 0;
};

}  // namespace velkor::orderservice_distributed
