#pragma once

#include "app/utils/ThreadSafety.h"

#include "app/utils/WorkerThread.h"
#include "core/orderservice_distributed/IOrderTransmitter.h"
#include "core/orderservice_distributed/OrderTime.h"

#include <mutex>
#include <vector>

namespace velkor::orderservice_distributed {

// Remembers every own order it passes on and announces the orders again periodically, since
// peers forget an order that is not announced for longer than the refresh period.
class OrderPingTransmitter : public IOrderTransmitter {
public:
    OrderPingTransmitter(IOrderTransmitter& next, Ticks refreshPeriod);
    ~OrderPingTransmitter() override;

    void SendOrders(const core::orders::Orders& orders, bool isAmend) override;
    // Always true.
    bool SendDeleteOrders(const std::vector<std::string>& ids) override;

    // Sends every recorded order again at once (floating ones as amendments) and starts the
    // re-send worker, every half period.
    void Start();
    void Stop();
    // True while the re-send worker runs.
    bool IsRunning();
    // Sends, in one "add-orders", every order not sent during the last half period less 1 s.
    void ResendOrders();

private:
    struct SentEntry {
        int64_t lastSent = 0;
        core::orders::OrderPtr order;
    };

    IOrderTransmitter& next_;
    std::vector<SentEntry> sent_ GUARDED_BY(mutex_);
    utils::Mutex mutex_;
    Ticks period_;
    // Start and Stop come from the GUI thread and from the thread that reports the relay status.
    utils::Mutex workerMutex_;
    velkor::utils::WorkerThread worker_;
};

}  // namespace velkor::orderservice_distributed
