#pragma once

// The order pointer types without the order's definition, for headers that only pass orders on.

#include <memory>
#include <vector>

namespace velkor::core::orders {

class IOrder;
using OrderPtr = std::shared_ptr<IOrder>;
using ConstOrderPtr = std::shared_ptr<const IOrder>;
using Orders = std::vector<OrderPtr>;

}  // namespace velkor::core::orders
