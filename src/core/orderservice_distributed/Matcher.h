#pragma once

#include "core/currencies/CurrencyPairs.h"
#include "core/orderservice_distributed/IMatchCandidateListener.h"
#include "core/orderservice_distributed/IMatcher.h"
#include "core/orderservice_distributed/SingleNotifier.h"

namespace velkor::orderservice_distributed {

// Turns every crossing of an own order with the counter orders of its pair into a candidate, in
// the order the counter orders are given, until the own remaining amount is used up.
class Matcher : public IMatcher, public SingleNotifier<IMatchCandidateListener> {
public:
    explicit Matcher(core::currencies::CurrencyPairsPtr currencyPairs);

    void Match(const core::orders::OrderPtr& ownOrder, const core::orders::Orders& counterOrders) override;

private:
    core::currencies::CurrencyPairsPtr currencyPairs_;
};

}  // namespace velkor::orderservice_distributed
