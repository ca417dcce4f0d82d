#pragma once

// The Coinbase exchange's public ticker API.

#include "core/indexservice/ExchangeProviderBase.h"

namespace velkor::core::indexservice {

class CoinbaseProvider : public ExchangeProviderBase<CoinbaseProvider> {
public:
    static constexpr const char* kBaseUrl = "https://api.exchange.coinbase.com";
    static constexpr const char* kPathFormat = "/products/%1%/ticker";

    using ExchangeProviderBase::ExchangeProviderBase;

    // The pairs the exchange prices, fixed for the life of the program.
    static const ExchangePairTable& Table();

    std::optional<MarketData> ParseTicker(CoinsPair pair, const network::HttpResult& reply) const override;
};

}  // namespace velkor::core::indexservice
