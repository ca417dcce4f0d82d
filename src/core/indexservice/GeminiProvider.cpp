/*
 * Maps index pairs to Gemini markets and leaves the reading of the ticker reply to the shared bid
 * and ask parser.
 */
#include "core/indexservice/GeminiProvider.h"

#include "core/indexservice/TickerParsing.h"
#include "core/network/HttpResult.h"

namespace velkor::core::indexservice {

using P = CoinsPair;
using E = ExchangePairInfo;

const ExchangePairTable& GeminiProvider::Table() {
    // USDCDAI is worked out from two dollar markets of this table: 1.0 over 0.8 would give 1.25.
    // It and the two DAI markets marked false are not asked while disabled.
    static const ExchangePairTable table = {
        {P::BTCUSDT, E::Direct("btcusdt")},
        {P::BTCDAI, E::Direct("btcdai", Identity, false)},
        {P::ETHUSDT, E::Direct("ethusdt")},
        {P::ETHDAI, E::Direct("ethdai", Identity, false)},
        {P::ETHBTC, E::Direct("ethbtc")},
        {P::USDCDAI, E::Composite(P::USDCUSD, P::DAIUSD, Divide, false)},
        {P::ETHUSD, E::Direct("ethusd")},
        {P::USDCUSD, E::Direct("usdcusd")},
        {P::DAIUSD, E::Direct("daiusd")},
    };
    return table;
}

std::optional<MarketData> GeminiProvider::ParseTicker(CoinsPair pair, const network::HttpResult& reply) const {
    return ticker::ParseBidAskObject(Table(), pair, reply.response->body);
}

}  // namespace velkor::core::indexservice
