#pragma once

// Asset, ticker and candles of the maker's coin from the exchange API that lists it.

#include "core/quotes/QuotesRequest.h"

namespace velkor::core::quotes {

class QuotesRequestNonkyc : public QuotesRequest {
public:
    using QuotesRequest::QuotesRequest;

    void SetRequestParams(QNetworkRequest& request) override;
    bool ParseReply(int kind, const nlohmann::json& reply, MarketInfo& out) override;
};

}  // namespace velkor::core::quotes
