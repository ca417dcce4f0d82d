/*
 * Compares trades through possibly empty pointers and registers TradePtr under its short and
 * qualified names, because Qt looks types up by name.
 */
#include "core/trades/ITrade.h"

namespace velkor::core::trades {

bool TradesEqual(const TradePtr& a, const TradePtr& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->IsEqual(*b);
}

void RegisterTradeMetaTypes() {
    qRegisterMetaType<TradePtr>("TradePtr");
    qRegisterMetaType<TradePtr>("velkor::core::trades::TradePtr");
}

}  // namespace velkor::core::trades
