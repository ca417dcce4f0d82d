#pragma once

// Price grouping of one pair's order book: the source rows of both sides become price levels,
// best price first, with summed amounts, the amount the user's own orders could trade against
// ("mamount"), the size relative to the largest level ("rvolume"), and the "client" and "cross"
// flags. The result replaces the tables' processed rows.

#include "core/currencies/CurrencyPair.h"
#include "core/orders/OrderPtr.h"
#include "core/orders/orderbook/IOrderBookTable.h"

#include <cstdint>
#include <string>

namespace velkor::core::orders {

// False, changing nothing, when `step` is not a positive decimal. An absent table counts as
// empty and is left as it is.
bool BuildPriceLevels(const currencies::CurrencyPair& pair, uint32_t maximum, const Orders& ownBuys,
                      const Orders& ownSells, const std::string& step, IOrderBookTable* buyTable,
                      IOrderBookTable* sellTable);

}  // namespace velkor::core::orders
