/*
 * Keeps orders in a map by id and, per pair name, in price-sorted buy and sell lists, all under
 * one reader-writer lock. Add, Update and Remove change the map and the lists within a single
 * write lock, so a reader does not see one without the other. The pair of an incoming order is
 * resolved from its two assets before that lock is taken, and the pair's name is the key of both
 * list maps. The list readers hand out copies, so a caller can go through the result without
 * holding the lock.
 */
#include "core/orderservice_distributed/OrderStorage.h"

#include "app/utils/DecimalUtils.h"
#include "core/coins/Coin.h"
#include "core/orders/IOrder.h"

#include <algorithm>
#include <mutex>

namespace velkor::orderservice_distributed {

using core::orders::OrderOperation;
using core::orders::OrderPtr;
using core::orders::Orders;

OrderStorage::OrderStorage(core::currencies::CurrencyPairsPtr pairs) : pairs_(std::move(pairs)) {}

core::currencies::CurrencyPairPtr OrderStorage::FindPair(const OrderPtr& order) const {
    if (!order || !pairs_) {
        return nullptr;
    }
    const std::string& alpha = order->GetAlphaAsset().coin_uid;
    const std::string& beta = order->GetBetaAsset().coin_uid;
    // The pair may be registered with the assets the other way round: an order with alpha X and
    // beta Y also matches a pair stored as Y, X. The direct order wins if both exist.
    auto pair = pairs_->Find(alpha, beta);
    return pair ? pair : pairs_->Find(beta, alpha);
}

std::string OrderStorage::GetPairName(const OrderPtr& order) const {
    const auto pair = FindPair(order);
    return pair ? pair->name : std::string();
}

void OrderStorage::InsertLocked(const OrderPtr& order, const core::currencies::CurrencyPair& pair) {
    const auto precision = static_cast<uint32_t>(pair.price_precision);
    const float100_t& price = order->GetPrice();
    if (order->GetOperation() == OrderOperation::Buy) {
        Orders& list = buyLists_[pair.name];
        // Finds the first listed price that is not greater than the new one. With buys at 105,
        // 103, 101 a new 103 goes to index 1, ahead of the older 103. The binary search relies on
        // the list being sorted by this same comparison at the same precision.
        const auto at = std::partition_point(list.begin(), list.end(), [&](const OrderPtr& listed) {
            return velkor::utils::DecimalGreater(listed->GetPrice(), price, precision);
        });
        list.insert(at, order);
    } else if (order->GetOperation() == OrderOperation::Sell) {
        Orders& list = sellLists_[pair.name];
        // The mirror of the buy side: with sells at 101, 103, 105 a new 103 goes to index 1.
        const auto at = std::partition_point(list.begin(), list.end(), [&](const OrderPtr& listed) {
            return velkor::utils::DecimalLess(listed->GetPrice(), price, precision);
        });
        list.insert(at, order);
    }
}

void OrderStorage::EraseFromListLocked(const OrderPtr& stored) {
    const std::string name = GetPairName(stored);
    const std::string& id = stored->GetId();
    // Both sides are searched: the stored order's side is the one it was listed under.
    for (auto* lists : {&buyLists_, &sellLists_}) {
        const auto found = lists->find(name);
        if (found == lists->end()) {
            continue;
        }
        Orders& list = found->second;
        list.erase(std::remove_if(list.begin(), list.end(), [&](const OrderPtr& o) { return o->GetId() == id; }),
                   list.end());
        // An emptied list leaves the map, so pair names without orders do not pile up.
        if (list.empty()) {
            lists->erase(found);
        }
    }
}

bool OrderStorage::Add(const OrderPtr& order) {
    const auto pair = order && !order->GetId().empty() ? FindPair(order) : nullptr;
    if (!pair) {
        return false;
    }
    utils::WriteLock lock(mutex_);
    // One step both checks for a duplicate and stores. If the id is taken, the stored order stays
    // and no list is touched.
    if (!byId_.emplace(order->GetId(), order).second) {
        return false;
    }
    InsertLocked(order, *pair);
    return true;
}

bool OrderStorage::Update(const OrderPtr& order) {
    const auto pair = order && !order->GetId().empty() ? FindPair(order) : nullptr;
    if (!pair) {
        return false;
    }
    utils::WriteLock lock(mutex_);
    const auto found = byId_.find(order->GetId());
    if (found == byId_.end()) {
        return false;
    }
    // The old entry leaves the list of its own pair and side, whatever the new version says.
    EraseFromListLocked(found->second);
    // Replaced only after the erase, which reads the pair and the id from the old version. Even at
    // an unchanged price the order moves ahead of its equals.
    found->second = order;
    InsertLocked(order, *pair);
    return true;
}

bool OrderStorage::Remove(const std::string& id) {
    utils::WriteLock lock(mutex_);
    const auto found = byId_.find(id);
    if (found == byId_.end()) {
        return false;
    }
    EraseFromListLocked(found->second);
    // Must come last, since the erase above works on a reference into this map entry.
    byId_.erase(found);
    return true;
}

OrderPtr OrderStorage::Find(const std::string& id) const {
    utils::ReadLock lock(mutex_);
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

Orders OrderStorage::GetAll() const {
    utils::ReadLock lock(mutex_);
    Orders all;
    all.reserve(byId_.size());
    for (const auto& [id, order] : byId_) {
        all.push_back(order);
    }
    return all;
}

Orders OrderStorage::GetBuyOrders(const std::string& pairName) const {
    utils::ReadLock lock(mutex_);
    const auto found = buyLists_.find(pairName);
    return found == buyLists_.end() ? Orders() : found->second;
}

Orders OrderStorage::GetSellOrders(const std::string& pairName) const {
    utils::ReadLock lock(mutex_);
    const auto found = sellLists_.find(pairName);
    return found == sellLists_.end() ? Orders() : found->second;
}

}  // namespace velkor::orderservice_distributed
