#pragma once

// Decides whether a list of orders (a peer's broadcast, a stored row) is acceptable against the
// wallet's asset and currency-pair tables.

#include "core/assets/Assets.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/orders/OrderPtr.h"

#include <optional>
#include <string>
#include <utility>

namespace velkor::core::orders {

class OrderValidator {
public:
    // (true, "") when every order passes; otherwise (false, the message of the first failed
    // check of the first bad order). Never throws for bad orders. When `makerId` is given every
    // order must carry it.
    static std::pair<bool, std::string> Validate(const std::shared_ptr<assets::Assets>& assets,
                                                 const std::shared_ptr<currencies::CurrencyPairs>& pairs,
                                                 const std::optional<std::string>& makerId,
                                                 const Orders& orders);
};

}  // namespace velkor::core::orders
