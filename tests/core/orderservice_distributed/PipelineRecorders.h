#pragma once

// Recording ends of the order-book pipeline's internal interfaces, for the tests of one link.

#include "core/orderservice_distributed/IOrderReceiveListener.h"
#include "core/orderservice_distributed/IOrderTransmitter.h"
#include "core/orders/IOrder.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace velkor::test {

// "prefix id,id,...", or the prefix alone for no ids.
inline std::string Line(std::string prefix, const std::vector<std::string>& ids) {
    for (size_t i = 0; i < ids.size(); ++i) {
        prefix += (i == 0 ? " " : ",") + ids[i];
    }
    return prefix;
}

inline std::vector<std::string> IdsOf(const core::orders::Orders& orders) {
    std::vector<std::string> ids;
    for (const auto& order : orders) {
        ids.push_back(order->GetId());
    }
    return ids;
}

// Lines recorded from any thread.
class LineLog {
public:
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

protected:
    void Record(const std::string& line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
    }
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// What reached the next link, one line per call: "add id,id", "amend id", "delete id,id".
class SentRecorder : public orderservice_distributed::IOrderTransmitter, public LineLog {
public:
    void SendOrders(const core::orders::Orders& orders, bool isAmend) override {
        Record(Line(isAmend ? "amend" : "add", IdsOf(orders)));
        if (onSend) {
            onSend(orders, isAmend);
        }
    }
    bool SendDeleteOrders(const std::vector<std::string>& ids) override {
        Record(Line("delete", ids));
        if (onDelete) {
            onDelete(ids);
        }
        return true;
    }
    // Called after recording, on the sending thread.
    std::function<void(const core::orders::Orders&, bool)> onSend;
    std::function<void(const std::vector<std::string>&)> onDelete;
};

// What a receive listener was told, one line per call: "sender: add|amend id,id" or
// "sender: delete id,id".
class ReceivedRecorder : public orderservice_distributed::IOrderReceiveListener, public LineLog {
public:
    void OnOrdersAdded(const std::string& sender, const core::orders::Orders& orders, bool isAmend) override {
        Record(Line(sender + ": " + (isAmend ? "amend" : "add"), IdsOf(orders)));
    }
    void OnOrdersDeleted(const std::string& sender, const std::vector<std::string>& ids) override {
        Record(Line(sender + ": delete", ids));
    }
};

}  // namespace velkor::test
