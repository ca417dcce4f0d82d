#pragma once

#include "core/orders/OrderPtr.h"

#include <future>
#include <optional>

namespace velkor::orderservice_distributed {

// One own order as the own-orders controller keeps it.
struct OwnOrderEntry {
    // Present while an amend or delete of the order waits for its own notification to come
    // back; dropping it unfulfilled wakes the waiting thread.
    std::optional<std::promise<int>> waiter;
    // Held by a negotiation, or by the controller while it sends the order.
    bool locked = false;
    // The last version sent.
    core::orders::OrderPtr order;
};

}  // namespace velkor::orderservice_distributed
