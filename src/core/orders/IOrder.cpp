/*
 * Registers the order pointer and list types with Qt under short and qualified names, because
 * string-based connections look a type up as the signal spells it.
 */
#include "core/orders/IOrder.h"

namespace velkor::core::orders {

void RegisterOrderMetaTypes() {
    qRegisterMetaType<OrderPtr>("OrderPtr");
    qRegisterMetaType<ConstOrderPtr>("ConstOrderPtr");
    qRegisterMetaType<Orders>("Orders");
    qRegisterMetaType<OrderPtr>("velkor::core::orders::OrderPtr");
    qRegisterMetaType<ConstOrderPtr>("velkor::core::orders::ConstOrderPtr");
    qRegisterMetaType<Orders>("velkor::core::orders::Orders");
}

}  // namespace velkor::core::orders
