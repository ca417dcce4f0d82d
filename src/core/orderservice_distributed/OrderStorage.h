#pragma once

#include "app/utils/ThreadSafety.h"

#include "core/currencies/CurrencyPairs.h"
#include "core/orders/OrderPtr.h"

#include <map>
#include <shared_mutex>
#include <string>

namespace velkor::orderservice_distributed {

// Orders by id, and per currency pair a buy list (highest price first) and a sell list (lowest
// price first); among prices equal at the pair's price precision the latest comes first. Every
// listed order is in the id map, once in the list of its own pair and side.
class OrderStorage {
public:
    explicit OrderStorage(core::currencies::CurrencyPairsPtr pairs);

    // False for an empty order or id, an order of no known pair, or an id already stored.
    bool Add(const core::orders::OrderPtr& order);
    // Replaces the stored order of the same id, taking the old one out of the list it is in;
    // false for an empty order or id, an order of no known pair, or an id not stored.
    bool Update(const core::orders::OrderPtr& order);
    // False when the id is not stored.
    bool Remove(const std::string& id);
    core::orders::OrderPtr Find(const std::string& id) const;
    // All orders in ascending id order.
    core::orders::Orders GetAll() const;
    core::orders::Orders GetBuyOrders(const std::string& pairName) const;
    core::orders::Orders GetSellOrders(const std::string& pairName) const;
    // The name of the order's pair (its assets in either order); empty when there is none.
    std::string GetPairName(const core::orders::OrderPtr& order) const;

private:
    core::currencies::CurrencyPairPtr FindPair(const core::orders::OrderPtr& order) const;
    void InsertLocked(const core::orders::OrderPtr& order, const core::currencies::CurrencyPair& pair) REQUIRES(mutex_);
    void EraseFromListLocked(const core::orders::OrderPtr& stored) REQUIRES(mutex_);

    core::currencies::CurrencyPairsPtr pairs_;
    std::map<std::string, core::orders::OrderPtr> byId_ GUARDED_BY(mutex_);
    std::map<std::string, core::orders::Orders> buyLists_ GUARDED_BY(mutex_);
    std::map<std::string, core::orders::Orders> sellLists_ GUARDED_BY(mutex_);
    mutable utils::SharedMutex mutex_;
};

}  // namespace velkor::orderservice_distributed
