/*
 * Filters what the transceiver delivers before the order listeners hear of it, deciding from one
 * table of ids, seen_. Deliveries add, refresh or mark entries, and the worker set going by Start
 * drops stale ones through ExpireOrders. All of them share mutex_, but each gathers its result
 * under the lock and notifies after releasing it, so listeners run without it.
 */
#include "core/orderservice_distributed/OrderPingReceiver.h"

#include "core/orders/IOrder.h"

namespace velkor::orderservice_distributed {

using core::orders::OrderPtr;
using core::orders::Orders;

OrderPingReceiver::OrderPingReceiver(SingleNotifier<IOrderReceiveListener>& source, Ticks refreshPeriod)
    : period_(refreshPeriod) {
    source.SetListener(this);
}

OrderPingReceiver::~OrderPingReceiver() {
    worker_.Stop();
}

void OrderPingReceiver::OnOrdersAdded(const std::string& senderAddress, const Orders& orders, bool isAmend) {
    Orders passed;
    {
        utils::LockGuard lock(mutex_);
        const int64_t now = NowTicks();
        for (const OrderPtr& order : orders) {
            if (!order || order->GetMaker().network_address != senderAddress) {
                continue;
            }
            // try_emplace leaves an existing entry untouched, so the first sender stays the owner.
            // An id seen for the first time goes on even when it arrives as an amendment.
            const auto [entry, inserted] = seen_.try_emplace(order->GetId(), SeenEntry{now, false, senderAddress});
            if (inserted) {
                passed.push_back(order);
                continue;
            }
            // lastSeen is not refreshed here, so late re-broadcasts of a withdrawn order do not
            // prolong its mark.
            if (entry->second.deleted || entry->second.owner != senderAddress) {
                continue;
            }
            entry->second.lastSeen = now;
            if (isAmend) {
                passed.push_back(order);
            }
        }
    }
    if (!passed.empty()) {
        NotifyListeners([&](IOrderReceiveListener& listener) { listener.OnOrdersAdded(senderAddress, passed, isAmend); });
    }
}

void OrderPingReceiver::OnOrdersDeleted(const std::string& senderAddress, const std::vector<std::string>& ids) {
    std::vector<std::string> passed;
    {
        utils::LockGuard lock(mutex_);
        const int64_t now = NowTicks();
        for (const std::string& id : ids) {
            const auto found = seen_.find(id);
            if (found != seen_.end()) {
                if (found->second.owner != senderAddress) {
                    continue;
                }
                found->second.deleted = true;
                // The mark ages from the delete, not from the last announcement, so it lasts a
                // full period after the withdrawal.
                found->second.lastSeen = now;
            }
            passed.push_back(id);
        }
    }
    // Ids no node was seen announcing still go on (listeners check their own records); a delete
    // whose every id belongs to another node goes nowhere.
    if (passed.empty() && !ids.empty()) {
        return;
    }
    NotifyListeners([&](IOrderReceiveListener& listener) { listener.OnOrdersDeleted(senderAddress, passed); });
}

void OrderPingReceiver::Start() {
    worker_.Start(std::chrono::duration_cast<std::chrono::nanoseconds>(Ticks(period_.count() / 2)),
                  [this] { ExpireOrders(); });
}

void OrderPingReceiver::Stop() {
    worker_.Stop();
}

void OrderPingReceiver::ExpireOrders() {
    std::vector<std::string> expired;
    {
        utils::LockGuard lock(mutex_);
        const int64_t now = NowTicks();
        for (auto it = seen_.begin(); it != seen_.end();) {
            // Ticks are 100 ns, so 10'000'000 adds 1 s: with a 120 s period an entry last seen 121
            // s ago stays and an older one goes. The worker passes every 60 s, so removal can come
            // about that much later.
            if (now - it->second.lastSeen > period_.count() + 10'000'000) {
                if (!it->second.deleted) {
                    expired.push_back(it->first);
                }
                it = seen_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const std::string& id : expired) {
        NotifyListeners([&](IOrderReceiveListener& listener) { listener.OnOrdersDeleted(std::string(), {id}); });
    }
}

}  // namespace velkor::orderservice_distributed
