#pragma once

// One tradable market: the alpha asset traded in lots, priced in the beta asset.

#include "core/assets/Asset.h"

#include <memory>
#include <string>
#include <vector>

namespace velkor::core::currencies {

struct CurrencyPair {
    assets::AssetPtr alpha_asset;
    assets::AssetPtr beta_asset;
    std::string name;  // alpha coin uid "/" beta coin uid: the order book's pair key
    int32_t display_price_precision = 0;
    int32_t display_amount_precision = 0;
    int32_t display_total_precision = 0;
    int32_t price_precision = 0;   // grouping and index rates compare prices at this many decimals
    int32_t amount_precision = 0;  // decimals of the alpha asset's smallest lot
    int32_t total_precision = 0;   // price_precision + amount_precision
    std::vector<std::string> price_group_levels;  // smallest first
    int32_t id = 0;
    double rate_tolerance = 0;
};

using CurrencyPairPtr = std::shared_ptr<CurrencyPair>;

}  // namespace velkor::core::currencies
