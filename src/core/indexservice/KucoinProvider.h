#pragma once

// The Kucoin exchange's public ticker API.

#include "core/indexservice/ExchangeProviderBase.h"

namespace velkor::core::indexservice {

class KucoinProvider : public ExchangeProviderBase<KucoinProvider> {
public:
    static constexpr const char* kBaseUrl = "https://api.kucoin.com";
    static constexpr const char* kPathFormat = "/api/v1/market/orderbook/level1?symbol=%1%";

    using ExchangeProviderBase::ExchangeProviderBase;

    // The pairs the exchange prices, fixed for the life of the program.
    static const ExchangePairTable& Table();

    std::optional<MarketData> ParseTicker(CoinsPair pair, const network::HttpResult& reply) const override;
};

}  // namespace velkor::core::indexservice
