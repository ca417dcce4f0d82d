#pragma once

// The Kraken exchange's public ticker API.

#include "core/indexservice/ExchangeProviderBase.h"

namespace velkor::core::indexservice {

class KrakenProvider : public ExchangeProviderBase<KrakenProvider> {
public:
    static constexpr const char* kBaseUrl = "https://api.kraken.com";
    static constexpr const char* kPathFormat = "/0/public/Ticker?pair=%1%";

    using ExchangeProviderBase::ExchangeProviderBase;

    // The pairs the exchange prices, fixed for the life of the program.
    static const ExchangePairTable& Table();

    std::optional<MarketData> ParseTicker(CoinsPair pair, const network::HttpResult& reply) const override;
};

}  // namespace velkor::core::indexservice
