#pragma once

#include <map>
#include <string>

namespace velkor::config {

// Where the price index and the quotes are fetched from: the configuration's "market-data"
// entry. Empty fields keep the built-in endpoints.
struct MarketDataSettings {
    std::map<std::string, std::string> exchange_urls;  // by exchange name ("Kraken"): scheme and host
    std::string finance_cookie_url;                    // the finance service's cookie endpoint
    std::string finance_api_url;                       // the finance service's query API
    std::string nonkyc_api_url;                        // the exchange API that quotes ORV
    std::string ca_file;  // PEM certificate authorities trusted besides the system's

    bool operator==(const MarketDataSettings&) const = default;
};

}  // namespace velkor::config
