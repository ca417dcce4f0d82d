/*
 * Keeps own and peers' orders in two separate storages and lets the sender's address decide which
 * one a message touches. Peers' orders are filtered before they are stored, and every stored
 * change is announced to the listeners. An own order that is added or amended is then matched at
 * once against the opposite side of the peers' book. A peer's order starts no matching by itself;
 * it is considered when an own order changes or MatchAllOwnOrders runs.
 */
#include "core/orderservice_distributed/OrderBookController.h"

#include "app/utils/Log.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderValidator.h"

namespace velkor::orderservice_distributed {

using core::orders::OrderOperation;
using core::orders::OrderPtr;
using core::orders::Orders;

OrderBookController::OrderBookController(IMatcher& matcher, core::currencies::CurrencyPairsPtr pairs,
                                         const std::string& relayAddress)
    : pairs_(pairs), ownStorage_(pairs), peersStorage_(pairs), matcher_(matcher), relayAddress_(relayAddress) {}

// An empty sender is never own, even if the relay address is empty too; OnOrdersDeleted relies on
// this to treat it as expiry.
bool OrderBookController::IsOwnSender(const std::string& senderAddress) const {
    return !senderAddress.empty() && senderAddress == relayAddress_;
}

// One refused order makes the result false but does not stop the others from being stored and
// announced. Null entries are skipped without affecting the result, and an empty list returns
// false.
bool OrderBookController::AddOrders(const Orders& orders, bool isOwn) {
    if (orders.empty()) {
        return false;
    }
    bool result = true;
    OrderStorage& storage = isOwn ? ownStorage_ : peersStorage_;
    for (const OrderPtr& order : orders) {
        if (!order) {
            continue;
        }
        if (!storage.Add(order)) {
            result = false;
            continue;
        }
        Announce(order, isOwn, &IOrderBookStateListener::OnOrderAdded);
    }
    return result;
}

bool OrderBookController::AmendOrders(const Orders& orders, bool isOwn) {
    if (orders.empty()) {
        return false;
    }
    bool result = true;
    OrderStorage& storage = isOwn ? ownStorage_ : peersStorage_;
    for (const OrderPtr& order : orders) {
        if (!order) {
            continue;
        }
        if (storage.Update(order)) {
            Announce(order, isOwn, &IOrderBookStateListener::OnOrderAmended);
        } else {
            // An amendment of an order this node has not seen yet is filed as new.
            result = AddOrders({order}, isOwn);
        }
    }
    return result;
}

// Runs after the storage has accepted the order. Listeners hear of it before matching starts, so
// they know the own order by the time candidates for it appear.
void OrderBookController::Announce(const OrderPtr& order, bool isOwn,
                                   void (IOrderBookStateListener::*event)(OrderPtr)) {
    NotifyListeners([&](IOrderBookStateListener& listener) { (listener.*event)(order); });
    if (isOwn) {
        MatchOwnOrder(order);
    }
}

bool OrderBookController::DeleteOrder(const std::string& id, bool isOwn) {
    OrderStorage& storage = isOwn ? ownStorage_ : peersStorage_;
    // Fetched before removal because the listeners receive the order itself, not just its id.
    const OrderPtr stored = storage.Find(id);
    const bool removed = storage.Remove(id);
    if (removed && stored) {
        NotifyListeners([&](IOrderBookStateListener& listener) { listener.OnOrderDeleted(stored); });
    }
    return removed;
}

OrderPtr OrderBookController::GetOrder(const std::string& id, bool isOwn) {
    return (isOwn ? ownStorage_ : peersStorage_).Find(id);
}

// Judges each order alone, so one bad order does not cost the sender the rest of the list. The
// result may be empty, in which case OnOrdersAdded does nothing.
Orders OrderBookController::AcceptablePeerOrders(const std::string& senderAddress, const Orders& orders) const {
    Orders accepted;
    for (const OrderPtr& order : orders) {
        if (!order) {
            continue;
        }
        if (order->GetMaker().network_address != senderAddress) {
            VLOG_WARN(velkor::log::OrderService) << "Dropped order " << order->GetId() << " from " << senderAddress
                                                 << ": it names another maker";
            continue;
        }
        // The first check covers only what the message claims. This one compares with the stored
        // order, so that a sender naming itself as maker cannot take over an id that another
        // maker's order already uses.
        const OrderPtr stored = peersStorage_.Find(order->GetId());
        if (stored && stored->GetMaker().network_address != senderAddress) {
            VLOG_WARN(velkor::log::OrderService) << "Dropped order " << order->GetId() << " from " << senderAddress
                                                 << ": it replaces an order of another maker";
            continue;
        }
        // Passed as a list of one, so the verdict and message belong to this order.
        const auto [valid, message] = core::orders::OrderValidator::Validate(pairs_->assets, pairs_, std::nullopt, {order});
        if (!valid) {
            VLOG_WARN(velkor::log::OrderService) << "Dropped invalid order " << order->GetId() << ": " << message;
            continue;
        }
        accepted.push_back(order);
    }
    return accepted;
}

void OrderBookController::OnOrdersAdded(const std::string& senderAddress, const Orders& orders, bool isAmend) {
    const bool isOwn = IsOwnSender(senderAddress);
    // Orders from the own address skip the peer checks and go to the own storage.
    const Orders accepted = isOwn ? orders : AcceptablePeerOrders(senderAddress, orders);
    if (accepted.empty()) {
        return;
    }
    if (isAmend) {
        AmendOrders(accepted, isOwn);
    } else {
        AddOrders(accepted, isOwn);
    }
}

// The storage follows from the sender, so a peer that sends the id of an own order only reaches
// the peers' storage and the own order stays. Unknown ids are skipped.
void OrderBookController::OnOrdersDeleted(const std::string& senderAddress, const std::vector<std::string>& ids) {
    const bool isOwn = IsOwnSender(senderAddress);
    for (const std::string& id : ids) {
        if (!isOwn && !senderAddress.empty()) {
            // Only the maker withdraws its order; expiry (no sender) removes any peer's order.
            const OrderPtr stored = peersStorage_.Find(id);
            if (!stored || stored->GetMaker().network_address != senderAddress) {
                continue;
            }
        }
        DeleteOrder(id, isOwn);
    }
}

// A buy order is matched with the peers' sell orders and any other with their buy orders. An own
// order without a pair name in the storage is left unmatched.
void OrderBookController::MatchOwnOrder(const OrderPtr& order) {
    const std::string name = ownStorage_.GetPairName(order);
    if (name.empty()) {
        return;
    }
    const Orders counter = order->GetOperation() == OrderOperation::Buy ? peersStorage_.GetSellOrders(name)
                                                                         : peersStorage_.GetBuyOrders(name);
    if (!counter.empty()) {
        matcher_.Match(order, counter);
    }
}

// Gives own orders a chance at peers' orders that arrived after them, since storing a peer's order
// does not match it.
void OrderBookController::MatchAllOwnOrders() {
    for (const OrderPtr& order : ownStorage_.GetAll()) {
        MatchOwnOrder(order);
    }
}

Orders OrderBookController::GetPeersBuyOrders(const std::string& pairName) const {
    return peersStorage_.GetBuyOrders(pairName);
}

Orders OrderBookController::GetPeersSellOrders(const std::string& pairName) const {
    return peersStorage_.GetSellOrders(pairName);
}

}  // namespace velkor::orderservice_distributed
