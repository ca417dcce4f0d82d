#pragma once

// The Gemini exchange's public ticker API.

#include "core/indexservice/ExchangeProviderBase.h"

namespace velkor::core::indexservice {

class GeminiProvider : public ExchangeProviderBase<GeminiProvider> {
public:
    static constexpr const char* kBaseUrl = "https://api.gemini.com";
    static constexpr const char* kPathFormat = "/v1/pubticker/%1%";

    using ExchangeProviderBase::ExchangeProviderBase;

    // The pairs the exchange prices, fixed for the life of the program.
    static const ExchangePairTable& Table();

    std::optional<MarketData> ParseTicker(CoinsPair pair, const network::HttpResult& reply) const override;
};

}  // namespace velkor::core::indexservice
