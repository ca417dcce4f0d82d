#pragma once

// Points the price index and the quotes manager at the endpoints a wallet's configuration names
// ("market-data"); entries left out keep the built-in endpoints.

#include "app/config/MarketDataSettings.h"

namespace velkor::core::indexservice {
class IndexService;
}
namespace velkor::core::quotes {
class QuotesManager;
}

namespace velkor::core::wallet {

// Sets the exchanges' base URLs and extra authorities of `index`; they take effect at its next Init.
void ApplyMarketDataSettings(const config::MarketDataSettings& settings, indexservice::IndexService& index);
// Sets the finance and exchange API endpoints and extra authorities of `quotes`.
void ApplyMarketDataSettings(const config::MarketDataSettings& settings, quotes::QuotesManager& quotes);

}  // namespace velkor::core::wallet
