#pragma once

// One exchange's quote for one coin pair: best bid and best ask, each a price of the base coin in
// the quote coin.

#include <string>

namespace velkor::core::indexservice {

struct MarketData {
    double last_bid = 0;
    double last_ask = 0;

    // "MarketData: last_bid = <bid>, last_ask = <ask>", six significant digits each.
    std::string ToString() const;
};

}  // namespace velkor::core::indexservice
