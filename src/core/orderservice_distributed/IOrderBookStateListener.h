#pragma once

#include "core/orders/OrderPtr.h"

namespace velkor::orderservice_distributed {

// Told of every change to the order book, on the thread that brought it.
class IOrderBookStateListener {
public:
    virtual ~IOrderBookStateListener() = default;
    virtual void OnOrderAdded(core::orders::OrderPtr order) = 0;
    virtual void OnOrderAmended(core::orders::OrderPtr order) = 0;
    virtual void OnOrderDeleted(core::orders::OrderPtr order) = 0;
};

}  // namespace velkor::orderservice_distributed
