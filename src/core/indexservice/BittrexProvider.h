#pragma once

// The Bittrex exchange's public ticker API.

#include "core/indexservice/ExchangeProviderBase.h"

namespace velkor::core::indexservice {

class BittrexProvider : public ExchangeProviderBase<BittrexProvider> {
public:
    static constexpr const char* kBaseUrl = "https://api.bittrex.com";
    static constexpr const char* kPathFormat = "/v3/markets/%1%/ticker";

    using ExchangeProviderBase::ExchangeProviderBase;

    // The pairs the exchange prices, fixed for the life of the program.
    static const ExchangePairTable& Table();

    std::optional<MarketData> ParseTicker(CoinsPair pair, const network::HttpResult& reply) const override;
};

}  // namespace velkor::core::indexservice
