#pragma once

// Quote summary and one-day chart of a symbol from the finance API; every query carries the
// crumb the quotes manager obtained.

#include "core/quotes/QuotesRequest.h"

namespace velkor::core::quotes {

class QuotesRequestYahoo : public QuotesRequest {
public:
    using QuotesRequest::QuotesRequest;

    void SetRequestParams(QNetworkRequest& request) override;
    bool ParseReply(int kind, const nlohmann::json& reply, MarketInfo& out) override;
};

}  // namespace velkor::core::quotes
