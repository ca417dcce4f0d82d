#pragma once

// The Huobi exchange's public ticker API.

#include "core/indexservice/ExchangeProviderBase.h"

namespace velkor::core::indexservice {

class HuobiProvider : public ExchangeProviderBase<HuobiProvider> {
public:
    static constexpr const char* kBaseUrl = "https://api.huobi.pro";
    static constexpr const char* kPathFormat = "/market/detail/merged?symbol=%1%";

    using ExchangeProviderBase::ExchangeProviderBase;

    // The pairs the exchange prices, fixed for the life of the program.
    static const ExchangePairTable& Table();

    std::optional<MarketData> ParseTicker(CoinsPair pair, const network::HttpResult& reply) const override;
};

}  // namespace velkor::core::indexservice
