#pragma once

// The Okx exchange's public ticker API.

#include "core/indexservice/ExchangeProviderBase.h"

namespace velkor::core::indexservice {

class OkxProvider : public ExchangeProviderBase<OkxProvider> {
public:
    static constexpr const char* kBaseUrl = "https://www.okx.com";
    static constexpr const char* kPathFormat = "/api/v5/market/ticker?instId=%1%&instType=SPOT";

    using ExchangeProviderBase::ExchangeProviderBase;

    // The pairs the exchange prices, fixed for the life of the program.
    static const ExchangePairTable& Table();

    std::optional<MarketData> ParseTicker(CoinsPair pair, const network::HttpResult& reply) const override;
};

}  // namespace velkor::core::indexservice
