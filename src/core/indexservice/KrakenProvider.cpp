/*
 * Prices coin pairs from Kraken ticker replies. The table ties a pair to one market or to two
 * other pairs it is worked out from. The parser hands that table to ticker::Read, which finds the
 * pair's entry, lets the lambda pick bid and ask out of the JSON, and then applies the entry's
 * transform to both.
 */
#include "core/indexservice/KrakenProvider.h"

#include "core/indexservice/TickerParsing.h"
#include "core/network/HttpResult.h"

namespace velkor::core::indexservice {

using P = CoinsPair;
using E = ExchangePairInfo;

const ExchangePairTable& KrakenProvider::Table() {
    // Both legs of a Composite are Direct entries of this same table. With XMR/USDT at 150 and
    // ETH/USDT at 3000, XMR/ETH is 150 / 3000 = 0.05.
    static const ExchangePairTable table = {
        {P::XMRBTC, E::Direct("XXMRXXBT")},
        {P::XMRETH, E::Composite(P::XMRUSDT, P::ETHUSDT, Divide)},
        {P::XMRUSDT, E::Direct("XMRUSDT")},
        {P::XMRUSDC, E::Composite(P::XMRUSDT, P::USDCUSDT, Divide)},
        {P::XMRDAI, E::Composite(P::XMRUSDT, P::USDTDAI, Multiply)},
        {P::BTCUSDT, E::Direct("XBTUSDT")},
        {P::BTCUSDC, E::Direct("XBTUSDC")},
        {P::BTCDAI, E::Direct("XBTDAI")},
        {P::ETHUSDT, E::Direct("ETHUSDT")},
        {P::ETHUSDC, E::Direct("ETHUSDC")},
        {P::ETHDAI, E::Direct("ETHDAI")},
        {P::ETHBTC, E::Direct("XETHXXBT")},
        {P::USDTDAI, E::Direct("DAIUSDT", Inverse)},
        {P::USDCDAI, E::Composite(P::USDCUSD, P::DAIUSD, Divide)},
        {P::USDCUSDT, E::Direct("USDCUSDT")},
        {P::XMRUSD, E::Direct("XXMRZUSD")},
        {P::ETHUSD, E::Direct("XETHZUSD")},
        {P::USDCUSD, E::Direct("USDCUSD")},
        {P::DAIUSD, E::Direct("DAIUSD")},
    };
    return table;
}

// {"error": [], "result": {"<symbol>": {"a": [price, whole lot volume, lot volume], "b": [...], ...}}}
std::optional<MarketData> KrakenProvider::ParseTicker(CoinsPair pair, const network::HttpResult& reply) const {
    return ticker::Read(Table(), pair, reply.response->body, [](const nlohmann::json& json, const ExchangePairInfo& entry) {
        const nlohmann::json* errors = ticker::Member(json, "error");
        // The error list has to be present and empty; one entry in it rejects the reply even if a
        // result came along.
        if (errors == nullptr || !ticker::IsArrayOf(*errors, 0)) {
            return ticker::Prices();
        }
        const nlohmann::json* result = ticker::Member(json, "result");
        // Markets are keyed by symbol here, so the table has to spell a symbol exactly as the
        // reply does.
        const nlohmann::json* market = result ? ticker::Member(*result, entry.symbol.c_str()) : nullptr;
        const nlohmann::json* bids = market ? ticker::Member(*market, "b") : nullptr;
        const nlohmann::json* asks = market ? ticker::Member(*market, "a") : nullptr;
        if (bids == nullptr || asks == nullptr || !ticker::IsArrayOf(*bids, 3) || !ticker::IsArrayOf(*asks, 3)) {
            return ticker::Prices();
        }
        const auto bid = ticker::NumberText((*bids)[0]);
        // The ask is read only after the bid succeeded, so a set ask means both are set, which the
        // return below relies on.
        const auto ask = bid ? ticker::NumberText((*asks)[0]) : std::nullopt;
        return ask ? ticker::Prices({*bid, *ask}) : std::nullopt;
    });
}

}  // namespace velkor::core::indexservice
