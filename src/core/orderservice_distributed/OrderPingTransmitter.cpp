/*
 * Passes own orders and deletes on to the next transmitter and keeps the standing orders in sent_,
 * from which they are announced again. SendOrders and SendDeleteOrders maintain that list; Start
 * sends it whole once and then has the worker call ResendOrders. mutex_ guards the list and is
 * released before anything is sent, while workerMutex_ covers only the worker.
 */
#include "core/orderservice_distributed/OrderPingTransmitter.h"

#include "app/utils/Log.h"
#include "core/orders/IOrder.h"

#include <algorithm>

namespace velkor::orderservice_distributed {

using core::orders::OrderPtr;
using core::orders::Orders;

OrderPingTransmitter::OrderPingTransmitter(IOrderTransmitter& next, Ticks refreshPeriod)
    : next_(next), period_(refreshPeriod) {}

OrderPingTransmitter::~OrderPingTransmitter() {
    Stop();
}

void OrderPingTransmitter::SendOrders(const Orders& orders, bool isAmend) {
    {
        utils::LockGuard lock(mutex_);
        const int64_t now = NowTicks();
        for (const OrderPtr& order : orders) {
            if (!order) {
                continue;
            }
            const auto found = std::find_if(sent_.begin(), sent_.end(), [&](const SentEntry& entry) {
                return entry.order->GetId() == order->GetId();
            });
            if (found == sent_.end()) {
                sent_.push_back({now, order});
            } else {
                // A plain repeat only counts as a fresh announcement. The recorded version changes
                // on an amendment, so re-sends carry the latest amended order.
                found->lastSent = now;
                if (isAmend) {
                    found->order = order;
                }
            }
        }
    }
    next_.SendOrders(orders, isAmend);
}

bool OrderPingTransmitter::SendDeleteOrders(const std::vector<std::string>& ids) {
    {
        utils::LockGuard lock(mutex_);
        // Dropped before the delete goes out, so later re-send passes no longer pick the order up.
        // Ids that were not recorded are still sent on, which OrderService::WithdrawLeftovers
        // relies on.
        sent_.erase(std::remove_if(sent_.begin(), sent_.end(),
                                   [&](const SentEntry& entry) {
                                       return std::find(ids.begin(), ids.end(), entry.order->GetId()) != ids.end();
                                   }),
                    sent_.end());
    }
    next_.SendDeleteOrders(ids);
    return true;
}

void OrderPingTransmitter::Start() {
    std::vector<SentEntry> copy;
    {
        utils::LockGuard lock(mutex_);
        copy = sent_;
    }
    // A floating order goes out as an amendment, which replaces the version a peer holds; a limit
    // order as an addition, which a peer that holds it ignores.
    for (const SentEntry& entry : copy) {
        next_.SendOrders({entry.order}, entry.order->GetType() == core::orders::OrderType::Floating);
    }
    utils::LockGuard lock(workerMutex_);
    worker_.Start(std::chrono::duration_cast<std::chrono::nanoseconds>(Ticks(period_.count() / 2)),
                  [this] { ResendOrders(); });
}

void OrderPingTransmitter::Stop() {
    utils::LockGuard lock(workerMutex_);
    worker_.Stop();
}

bool OrderPingTransmitter::IsRunning() {
    utils::LockGuard lock(workerMutex_);
    return worker_.IsRunning();
}

void OrderPingTransmitter::ResendOrders() {
    // With a 120 s period this is 59 s, checked every 60 s. An order sent 59 s before one pass is
    // left out and goes at the next, 119 s after it was sent, still within the 121 s a receiver
    // keeps it.
    const int64_t threshold = period_.count() / 2 - 10'000'000;
    Orders due;
    {
        utils::LockGuard lock(mutex_);
        const int64_t now = NowTicks();
        for (const SentEntry& entry : sent_) {
            if (now - entry.lastSent > threshold) {
                due.push_back(entry.order);
            }
        }
    }
    if (due.empty()) {
        return;
    }
    try {
        // An addition is enough: a receiver that knows the id just refreshes its lastSeen.
        // lastSent stays as it was here, so after a failure the orders are still due at the next
        // pass.
        next_.SendOrders(due, false);
    } catch (const std::exception& e) {
        VLOG_ERROR(velkor::log::OrderService) << "Re-sending own orders failed: " << e.what();
    }
}

}  // namespace velkor::orderservice_distributed
