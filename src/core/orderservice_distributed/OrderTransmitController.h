#pragma once

#include "app/utils/ThreadSafety.h"

#include "core/orderservice_distributed/IOrderReceiveListener.h"
#include "core/orderservice_distributed/IOrderTransmitter.h"
#include "core/orderservice_distributed/IOwnOrdersController.h"
#include "core/orderservice_distributed/OwnOrderEntry.h"

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace velkor::orderservice_distributed {

// The first link of the outgoing chain and the keeper of the own orders' lock state: sends
// every order in a notification of its own, leaves orders held by a negotiation alone, and lets
// a negotiation amend or withdraw such an order and wait until the relay brought the change back.
class OrderTransmitController : public IOrderTransmitter, public IOwnOrdersController, public IOrderReceiveListener {
public:
    // `echoWait` bounds the wait for an own notification to come back, so that a negotiation
    // never blocks for ever when the relay loses it.
    explicit OrderTransmitController(IOrderTransmitter& next,
                                     std::chrono::milliseconds echoWait = std::chrono::seconds(15));

    void SendOrders(const core::orders::Orders& orders, bool isAmend) override;
    bool SendDeleteOrders(const std::vector<std::string>& ids) override;

    bool Lock(const std::string& id) override;
    void Unlock(const std::string& id) override;
    void DeleteAndUnlock(const std::string& id) override;
    void AmendAndUnlock(const std::string& id, const core::orders::OrderPtr& order) override;
    core::orders::OrderPtr GetOrder(const std::string& id) override;
    core::orders::Orders GetOrders() override;

    // Ends every wait for an echo now and lets no later one start: the relay will bring nothing
    // more once its owner goes, and a negotiation must not block the shutdown for the whole wait.
    void Close();

    // A notification of exactly one order wakes the wait for that order's echo.
    void OnOrdersAdded(const std::string& senderAddress, const core::orders::Orders& orders, bool isAmend) override;
    void OnOrdersDeleted(const std::string& senderAddress, const std::vector<std::string>& ids) override;

private:
    void FulfilWaiter(const std::string& id, const std::string& senderAddress);
    void Wait(std::future<int>& future, const char* what);

    // One lock over all entries, never held while the next transmitter runs or while a caller
    // waits for an echo.
    utils::Mutex mutex_;
    std::unordered_map<std::string, OwnOrderEntry> orders_ GUARDED_BY(mutex_);
    IOrderTransmitter& next_;
    std::chrono::milliseconds echoWait_;
    bool closed_ GUARDED_BY(mutex_) = false;
};

}  // namespace velkor::orderservice_distributed
