#pragma once

// The trade pointer without the trade's definition, for headers that only pass trades on.

#include <QMetaType>

#include <memory>

namespace velkor::core::trades {

class ITrade;
using TradePtr = std::shared_ptr<ITrade>;

// Both empty, or both set and IsEqual.
bool TradesEqual(const TradePtr& a, const TradePtr& b);

// Registers TradePtr by name for queued signals; safe to call often.
void RegisterTradeMetaTypes();

}  // namespace velkor::core::trades

Q_DECLARE_METATYPE(velkor::core::trades::TradePtr)
