/*
 * Tracks this node's own orders with a lock flag each and passes their changes on to the next
 * transmitter. An order is marked as locked under the mutex, sent with the mutex released, and
 * unlocked under the mutex again, so the flag protects it while the send runs. A negotiation takes
 * an order with Lock and gives it back with Unlock, AmendAndUnlock or DeleteAndUnlock. The last
 * two leave a promise in the entry, and the receive callbacks fulfil it when the node's own
 * notification returns.
 */
#include "core/orderservice_distributed/OrderTransmitController.h"

#include "app/utils/Log.h"
#include "core/orders/IOrder.h"

namespace velkor::orderservice_distributed {

using core::orders::OrderPtr;
using core::orders::Orders;

OrderTransmitController::OrderTransmitController(IOrderTransmitter& next, std::chrono::milliseconds echoWait)
    : next_(next), echoWait_(echoWait) {}

void OrderTransmitController::SendOrders(const Orders& orders, bool isAmend) {
    for (const OrderPtr& order : orders) {
        if (!order) {
            continue;
        }
        bool lockedHere = false;
        {
            utils::LockGuard lock(mutex_);
            // Inserts an empty entry for a new id, or finds the existing one. A known order that
            // is sent again without isAmend falls through both branches below: it goes out, but
            // its entry and lock stay as they are.
            const auto [entry, inserted] = orders_.try_emplace(order->GetId());
            if (inserted) {
                entry->second = OwnOrderEntry{std::nullopt, true, order};
                // Remembers that this call set the flag, so that the code after the send does not
                // release a lock that a negotiation holds.
                lockedHere = true;
            } else if (isAmend) {
                if (entry->second.locked) {
                    // A negotiation holds the order: peers get the version the negotiation sends.
                    continue;
                }
                entry->second.locked = true;
                entry->second.order = order;
                entry->second.waiter.reset();
                lockedHere = true;
            }
        }
        next_.SendOrders({order}, isAmend);
        if (lockedHere) {
            utils::LockGuard lock(mutex_);
            // Looked up afresh, because the mutex was free during the send: another thread's
            // insert may have rehashed the map and made the earlier iterator invalid.
            const auto found = orders_.find(order->GetId());
            if (found != orders_.end()) {
                found->second.locked = false;
            }
        }
    }
}

// Handles each id on its own: with three ids of which the second is locked, the first and third
// are deleted and the result is false.
bool OrderTransmitController::SendDeleteOrders(const std::vector<std::string>& ids) {
    bool result = true;
    for (const std::string& id : ids) {
        {
            utils::LockGuard lock(mutex_);
            const auto found = orders_.find(id);
            if (found == orders_.end() || found->second.locked) {
                result = false;
                continue;
            }
            // Erased before the delete goes out, so no negotiation can lock an order that is being
            // withdrawn.
            orders_.erase(found);
        }
        next_.SendDeleteOrders({id});
    }
    return result;
}

// Does not wait: an order that is held, or is just being sent for the first time or as an
// amendment, gives false at once.
bool OrderTransmitController::Lock(const std::string& id) {
    utils::LockGuard lock(mutex_);
    const auto found = orders_.find(id);
    if (found == orders_.end() || found->second.locked) {
        return false;
    }
    found->second.locked = true;
    return true;
}

void OrderTransmitController::Unlock(const std::string& id) {
    VLOG_VERBOSE(log::OrderService) << "OrderTransmitController::Unlock: Enter";
    {
        utils::LockGuard lock(mutex_);
        const auto found = orders_.find(id);
        if (found != orders_.end()) {
            found->second.locked = false;
        }
    }
    VLOG_VERBOSE(log::OrderService) << "OrderTransmitController::Unlock: Exit";
}

void OrderTransmitController::Close() {
    utils::LockGuard lock(mutex_);
    closed_ = true;
    for (auto& [id, entry] : orders_) {
        // Destroying an unfulfilled promise makes its future ready, which wakes the waiting
        // thread.
        entry.waiter.reset();
    }
}

void OrderTransmitController::Wait(std::future<int>& future, const char* what) {
    // Ready means either that the echo came or that the promise was dropped. The future's value is
    // never read, so a dropped promise raises no exception here. A timeout is only logged, and the
    // caller carries on as after an echo.
    if (future.wait_for(echoWait_) != std::future_status::ready) {
        VLOG_WARN(velkor::log::OrderService) << "The relay did not bring back the own " << what
                                             << " in time; going on without it";
    }
}

// Needs an order already held through Lock. With an empty order, an unknown id or an entry that is
// not locked it sends nothing and leaves the entry as it is.
void OrderTransmitController::AmendAndUnlock(const std::string& id, const OrderPtr& order) {
    VLOG_VERBOSE(log::OrderService) << "OrderTransmitController::AmendAndUnlock : Enter";
    std::promise<int> promise;
    std::future<int> future = promise.get_future();
    {
        utils::LockGuard lock(mutex_);
        const auto found = orders_.find(id);
        if (!order || found == orders_.end() || !found->second.locked) {
            return;
        }
        if (closed_) {
            promise = std::promise<int>();  // abandoned: the wait below ends at once
        } else {
            // Stored before the send, because the echo can arrive on another thread before
            // SendOrders returns and would otherwise find no waiter.
            found->second.waiter = std::move(promise);
        }
        found->second.order = order;
    }
    next_.SendOrders({order}, true);
    Wait(future, "amendment");
    {
        utils::LockGuard lock(mutex_);
        const auto found = orders_.find(id);
        if (found != orders_.end()) {
            found->second.locked = false;
            // After a timeout the promise is still here; removing it keeps a late echo from
            // finding a waiter that nobody waits on.
            found->second.waiter.reset();
        }
    }
    VLOG_VERBOSE(log::OrderService) << "OrderTransmitController::AmendAndUnlock : Exit";
}

// The entry stays in the map, still locked, until the wait is over, because FulfilWaiter needs it
// to match the echo.
void OrderTransmitController::DeleteAndUnlock(const std::string& id) {
    VLOG_VERBOSE(log::OrderService) << "OrderTransmitController::DeleteAndUnlock : Enter";
    std::promise<int> promise;
    std::future<int> future = promise.get_future();
    {
        utils::LockGuard lock(mutex_);
        const auto found = orders_.find(id);
        if (found == orders_.end() || !found->second.locked) {
            return;
        }
        if (closed_) {
            promise = std::promise<int>();  // abandoned: the wait below ends at once
        } else {
            found->second.waiter = std::move(promise);
        }
    }
    next_.SendDeleteOrders({id});
    Wait(future, "delete");
    utils::LockGuard lock(mutex_);
    // Erasing the entry also ends its lock, whether the echo came or the wait ran out.
    orders_.erase(id);
}

OrderPtr OrderTransmitController::GetOrder(const std::string& id) {
    utils::LockGuard lock(mutex_);
    const auto found = orders_.find(id);
    return found == orders_.end() ? nullptr : found->second.order;
}

// The result is a snapshot in no particular order, and it includes locked orders.
Orders OrderTransmitController::GetOrders() {
    utils::LockGuard lock(mutex_);
    Orders all;
    all.reserve(orders_.size());
    for (const auto& [id, entry] : orders_) {
        all.push_back(entry.order);
    }
    return all;
}

void OrderTransmitController::FulfilWaiter(const std::string& id, const std::string& senderAddress) {
    utils::LockGuard lock(mutex_);
    const auto found = orders_.find(id);
    if (found == orders_.end() || !found->second.waiter) {
        return;
    }
    // Only this node's own notification ends the wait, never one that another node sent.
    if (!found->second.order || found->second.order->GetMaker().network_address != senderAddress) {
        return;
    }
    // The promise is removed right after it is fulfilled, since setting a value twice would throw
    // if the notification came a second time.
    found->second.waiter->set_value(0);
    found->second.waiter.reset();
}

void OrderTransmitController::OnOrdersAdded(const std::string& senderAddress, const Orders& orders, bool isAmend) {
    // Own orders go out one per notification, so a batch of two or more cannot be the awaited
    // echo.
    if (orders.size() == 1 && orders.front()) {
        FulfilWaiter(orders.front()->GetId(), senderAddress);
    }
}

void OrderTransmitController::OnOrdersDeleted(const std::string& senderAddress, const std::vector<std::string>& ids) {
    if (ids.size() == 1) {
        FulfilWaiter(ids.front(), senderAddress);
    }
}

}  // namespace velkor::orderservice_distributed
