// Exchange ticker replies, finance quote and chart replies, and the records made from them.

#include "FuzzJson.h"

#include "core/indexservice/ExchangeProviders.h"
#include "core/network/HttpResult.h"
#include "core/quotes/MarketInfo.h"
#include "core/quotes/QuotesRequestNonkyc.h"
#include "core/quotes/QuotesRequestYahoo.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace velkor::fuzz::market_replies_fuzz {

using namespace velkor::core;

namespace {

const std::vector<std::shared_ptr<indexservice::IExchangeProvider>>& Providers() {
    static const auto providers = [] {
        std::vector<std::shared_ptr<indexservice::IExchangeProvider>> made;
        for (int32_t type = 0; type < indexservice::kExchangeProviderCount; ++type) {
            made.push_back(indexservice::CreateExchangeProvider(type));
        }
        return made;
    }();
    return providers;
}

// Every figure a record hands out is a finite number.
void CheckRecord(const quotes::MarketInfo& info) {
    for (const auto& value : {info.GetPrice(), info.GetMarketCap(), info.GetVolume24h(), info.GetChangePercent()}) {
        FUZZ_CHECK(!value || std::isfinite(*value));
    }
    if (const auto chart = info.GetChart()) {
        for (double close : *chart) {
            FUZZ_CHECK(std::isfinite(close));
        }
    }
}

}  // namespace

VELKOR_FUZZ_TARGET(market_replies) {
    network::HttpResult reply;
    reply.response->body = velkor::fuzz::ToText(data, size);
    // A quote the index may average is a pair of finite numbers, whatever the exchange sent.
    for (const auto& provider : Providers()) {
        for (const auto& [pair, entry] : provider->GetPairTable()) {
            if (const auto quote = provider->ParseTicker(pair, reply)) {
                FUZZ_CHECK(std::isfinite(quote->last_bid) && std::isfinite(quote->last_ask));
            }
        }
        FUZZ_CHECK(!provider->ParseTicker(indexservice::CoinsPair::Unknown, reply));
    }

    const auto json = velkor::fuzz::ParseJson(data, size);
    if (!json) {
        return 0;
    }
    quotes::QuotesRequestYahoo yahoo(nullptr, quotes::Quote, "BTC/USD");
    quotes::QuotesRequestNonkyc nonkyc(nullptr, quotes::Quote, "ORV/USD");
    std::vector<quotes::MarketInfo> records;
    for (quotes::QuotesRequest* request : {static_cast<quotes::QuotesRequest*>(&yahoo),
                                           static_cast<quotes::QuotesRequest*>(&nonkyc)}) {
        for (int kind : {quotes::Asset, quotes::Quote, quotes::Chart}) {
            quotes::MarketInfo out;
            if (request->ParseReply(kind, *json, out)) {
                FUZZ_CHECK(out.IsValid());
                FUZZ_CHECK(out.GetSymbol() == request->GetSymbol());
                CheckRecord(out);
                records.push_back(out);
            }
        }
    }
    // The stored document read as a record of its own.
    records.emplace_back("X/USD", *json);
    CheckRecord(records.back());
    // Merging is a JSON merge patch: applying the same record twice changes nothing more.
    quotes::MarketInfo merged;
    for (const quotes::MarketInfo& record : records) {
        merged.Merge(record);
        const nlohmann::json once = merged.GetData();
        merged.Merge(record);
        FUZZ_CHECK(merged.GetData() == once);
        CheckRecord(merged);
    }
    return 0;
}
}  // namespace velkor::fuzz::market_replies_fuzz
