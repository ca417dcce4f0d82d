#pragma once

// How the user's floating orders follow the index rate: each is re-priced at the pair's rate
// times its factor, rounded to the pair's price decimals. Includes the 100-digit decimal.

#include "app/utils/Float100.h"
#include "core/orders/OrderPtr.h"

#include <string>

namespace velkor::core::currencies {
class CurrencyPairs;
}

namespace velkor::core::orders {

// floor(value × 10^digits + 0.5) ÷ 10^digits: halves go up. A double is taken exactly as stored,
// so the double nearest to 1.005 (just below it) gives 1.00 at two digits. NaN and infinities
// pass through.
float100_t RoundToDigits(const float100_t& value, int digits);
float100_t RoundToDigits(double value, int digits);

// Amended copies of the floating orders among `own` whose alpha coin code is `baseCode` and beta
// coin code `quoteCode`, in list order, priced at RoundToDigits(RoundToDigits(rate) × factor)
// with the pair's price decimals; the beta asset's current amount becomes the alpha current
// amount times the new price, every other amount and the id stay. Left out: orders of other
// pairs or types, orders whose pair `pairs` does not know, orders already at the new price, and
// any order whose new price is not a finite number above zero (a rate of infinity or NaN, a
// factor of zero or less), so no order is ever sent at such a price.
Orders RepriceFloatingOrders(const Orders& own, const std::string& baseCode, const std::string& quoteCode,
                             const float100_t& rate, const velkor::core::currencies::CurrencyPairs& pairs);

}  // namespace velkor::core::orders
