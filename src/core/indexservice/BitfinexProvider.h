#pragma once

// The Bitfinex exchange's public ticker API.

#include "core/indexservice/ExchangeProviderBase.h"

namespace velkor::core::indexservice {

class BitfinexProvider : public ExchangeProviderBase<BitfinexProvider> {
public:
    static constexpr const char* kBaseUrl = "https://api-pub.bitfinex.com";
    static constexpr const char* kPathFormat = "/v2/ticker/%1%";

    using ExchangeProviderBase::ExchangeProviderBase;

    // The pairs the exchange prices, fixed for the life of the program.
    static const ExchangePairTable& Table();

    std::optional<MarketData> ParseTicker(CoinsPair pair, const network::HttpResult& reply) const override;
};

}  // namespace velkor::core::indexservice
