#pragma once

#include "core/orders/OrderPtr.h"

namespace velkor::orderservice_distributed {

// Finds where an own order crosses the counter orders of its pair.
class IMatcher {
public:
    virtual ~IMatcher() = default;
    // Reports the candidates, if any, to the candidate listener before it returns.
    virtual void Match(const core::orders::OrderPtr& ownOrder, const core::orders::Orders& counterOrders) = 0;
};

}  // namespace velkor::orderservice_distributed
