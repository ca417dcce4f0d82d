#pragma once

#include "core/trades/TradePtr.h"

namespace velkor::orderservice_distributed {

// Told of every trade this node agreed on.
class INewTradeListener {
public:
    virtual ~INewTradeListener() = default;
    virtual void OnNewTrade(core::trades::TradePtr trade) = 0;
};

}  // namespace velkor::orderservice_distributed
