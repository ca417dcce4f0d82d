#pragma once

#include "core/currencies/CurrencyPairs.h"
#include "core/orderservice_distributed/IMatcher.h"
#include "core/orderservice_distributed/IOrderBookController.h"
#include "core/orderservice_distributed/IOrderBookStateListener.h"
#include "core/orderservice_distributed/IOrderReceiveListener.h"
#include "core/orderservice_distributed/Notifier.h"
#include "core/orderservice_distributed/OrderStorage.h"

#include <string>

namespace velkor::orderservice_distributed {

// Files the orders that reach this node: own orders (sent by this node's relay address) apart
// from peers' orders, and matches every new or amended own order against the peers' orders on
// the other side of its pair. A peer may only file, amend and withdraw orders that name it as
// their maker, and only orders that pass the order validator are filed.
class OrderBookController : public IOrderBookController,
                            public IOrderReceiveListener,
                            public Notifier<IOrderBookStateListener> {
public:
    // `relayAddress` is read at every comparison (it is set once the relay keys are loaded) and
    // must outlive the controller; so must the matcher.
    OrderBookController(IMatcher& matcher, core::currencies::CurrencyPairsPtr pairs, const std::string& relayAddress);

    bool AddOrders(const core::orders::Orders& orders, bool isOwn) override;
    bool AmendOrders(const core::orders::Orders& orders, bool isOwn) override;
    bool DeleteOrder(const std::string& id, bool isOwn) override;
    core::orders::OrderPtr GetOrder(const std::string& id, bool isOwn) override;

    void OnOrdersAdded(const std::string& senderAddress, const core::orders::Orders& orders, bool isAmend) override;
    // An empty sender reports expired peers' orders.
    void OnOrdersDeleted(const std::string& senderAddress, const std::vector<std::string>& ids) override;

    // Matches one own order against the peers' orders of the other side of its pair.
    void MatchOwnOrder(const core::orders::OrderPtr& order);
    // Matches every own order, in ascending id order.
    void MatchAllOwnOrders();

    // The peers' orders of one side of a pair, best price first.
    core::orders::Orders GetPeersBuyOrders(const std::string& pairName) const;
    core::orders::Orders GetPeersSellOrders(const std::string& pairName) const;

private:
    bool IsOwnSender(const std::string& senderAddress) const;
    // Tells the listeners of a filed order, then matches it when it is an own order.
    void Announce(const core::orders::OrderPtr& order, bool isOwn, void (IOrderBookStateListener::*event)(core::orders::OrderPtr));
    // The orders a peer may file or amend: valid, made by the sender, and not replacing an
    // order of another maker.
    core::orders::Orders AcceptablePeerOrders(const std::string& senderAddress, const core::orders::Orders& orders) const;

    core::currencies::CurrencyPairsPtr pairs_;
    OrderStorage ownStorage_;
    OrderStorage peersStorage_;
    IMatcher& matcher_;
    const std::string& relayAddress_;
};

}  // namespace velkor::orderservice_distributed
