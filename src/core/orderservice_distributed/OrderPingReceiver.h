#pragma once

#include "app/utils/ThreadSafety.h"

#include "app/utils/WorkerThread.h"
#include "core/orderservice_distributed/IOrderReceiveListener.h"
#include "core/orderservice_distributed/Notifier.h"
#include "core/orderservice_distributed/OrderTime.h"
#include "core/orderservice_distributed/SingleNotifier.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace velkor::orderservice_distributed {

// Records when each order was last announced and passes on only what is new, so re-broadcasts
// do not disturb the book; remembers withdrawn orders for a while so that late re-broadcasts
// cannot revive them; and reports orders whose node went silent as deleted (with no sender).
// An order belongs to the node that first announced it: amendments and deletes of it from any
// other node are dropped, so a third node cannot withdraw or rewrite someone else's order.
class OrderPingReceiver : public IOrderReceiveListener, public Notifier<IOrderReceiveListener> {
public:
    // Installs itself in `source`, which must outlive the receiver.
    OrderPingReceiver(SingleNotifier<IOrderReceiveListener>& source, Ticks refreshPeriod);
    ~OrderPingReceiver() override;

    void OnOrdersAdded(const std::string& senderAddress, const core::orders::Orders& orders, bool isAmend) override;
    void OnOrdersDeleted(const std::string& senderAddress, const std::vector<std::string>& ids) override;

    // Starts the expiry worker, every half period.
    void Start();
    void Stop();
    // Forgets entries older than the period plus 1 s and reports each one not deleted.
    void ExpireOrders();

private:
    struct SeenEntry {
        int64_t lastSeen = 0;
        bool deleted = false;
        std::string owner;
    };

    std::unordered_map<std::string, SeenEntry> seen_ GUARDED_BY(mutex_);
    utils::Mutex mutex_;
    Ticks period_;
    velkor::utils::WorkerThread worker_;
};

}  // namespace velkor::orderservice_distributed
