/*
 * Registers the order and trade types with Qt before this object's signals carry them, and copies
 * the order list under its mutex.
 */
#include "core/orderservice/IOrderServiceClient.h"

namespace velkor::core::orderservice {

IOrderServiceClient::IOrderServiceClient(QObject* parent) : INetworkService(parent) {
    velkor::core::orders::RegisterOrderMetaTypes();
    velkor::core::trades::RegisterTradeMetaTypes();
}

velkor::core::orders::Orders IOrderServiceClient::GetOrders() const {
    utils::LockGuard lock(orders_mutex);
    return orders;
}

}  // namespace velkor::core::orderservice

#include "moc_IOrderServiceClient.cpp"
