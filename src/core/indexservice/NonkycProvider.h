#pragma once

// The Nonkyc exchange's public ticker API.

#include "core/indexservice/ExchangeProviderBase.h"

namespace velkor::core::indexservice {

class NonkycProvider : public ExchangeProviderBase<NonkycProvider> {
public:
    static constexpr const char* kBaseUrl = "https://api.nonkyc.io";
    static constexpr const char* kPathFormat = "/api/v2/ticker/%1%";

    using ExchangeProviderBase::ExchangeProviderBase;

    // The pairs the exchange prices, fixed for the life of the program.
    static const ExchangePairTable& Table();

    std::optional<MarketData> ParseTicker(CoinsPair pair, const network::HttpResult& reply) const override;
};

}  // namespace velkor::core::indexservice
