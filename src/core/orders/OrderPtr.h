#pragma once

// The order pointer types without the order's definition, for headers that only pass orders on.

#include <QMetaType>

#include <memory>
#include <vector>

namespace velkor::core::orders {

class IOrder;
using OrderPtr = std::shared_ptr<IOrder>;
using ConstOrderPtr = std::shared_ptr<const IOrder>;
using Orders = std::vector<OrderPtr>;

// Registers OrderPtr, ConstOrderPtr and Orders by name for queued signals; safe to call often.
void RegisterOrderMetaTypes();

}  // namespace velkor::core::orders

Q_DECLARE_METATYPE(velkor::core::orders::OrderPtr)
Q_DECLARE_METATYPE(velkor::core::orders::ConstOrderPtr)
Q_DECLARE_METATYPE(velkor::core::orders::Orders)
