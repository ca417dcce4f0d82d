#pragma once

// What the ten providers share beyond the interface: the table copy and the ticker request, both
// from the provider class's own constant table, base URL and path format.

#include "core/indexservice/IExchangeProvider.h"

namespace velkor::core::indexservice {

template <typename Provider>
class ExchangeProviderBase : public IExchangeProvider {
public:
    explicit ExchangeProviderBase(std::string name) : IExchangeProvider(std::move(name), Provider::kBaseUrl) {}

    ExchangePairTable GetPairTable() const override { return Provider::Table(); }

    std::optional<TickerRequest> GetTickerRequest(CoinsPair pair) const override {
        return MakeTickerRequest(Provider::Table(), pair, Provider::kPathFormat);
    }
};

}  // namespace velkor::core::indexservice
