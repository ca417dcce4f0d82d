#pragma once

// The ten exchange providers by number.

#include "core/indexservice/IExchangeProvider.h"

#include <memory>
#include <string>

namespace velkor::core::indexservice {

enum class ExchangeProviderType : int32_t {
    Bitfinex = 0,
    Bitstamp = 1,
    Bittrex = 2,
    Coinbase = 3,
    Gemini = 4,
    Huobi = 5,
    Kraken = 6,
    Kucoin = 7,
    Nonkyc = 8,
    Okx = 9,
};

constexpr int32_t kExchangeProviderCount = 10;

// "Bitfinex" ... "Okx"; "Invalid Provider" for a number outside 0 to 9.
std::string ExchangeProviderName(int32_t type);

// A new provider of that number, named by ExchangeProviderName; empty (and an error line) for a
// number outside 0 to 9.
std::shared_ptr<IExchangeProvider> CreateExchangeProvider(int32_t type);

}  // namespace velkor::core::indexservice
