/*
 * Formats a quote through a stream at its default precision, so a bid of 65432.78 reads 65432.8.
 */
#include "core/indexservice/MarketData.h"

#include <sstream>

namespace velkor::core::indexservice {

std::string MarketData::ToString() const {
    std::ostringstream out;
    out << "MarketData: last_bid = " << last_bid << ", last_ask = " << last_ask;
    return out.str();
}

}  // namespace velkor::core::indexservice
