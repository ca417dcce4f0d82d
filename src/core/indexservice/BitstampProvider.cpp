/*
 * Maps coin pairs to the exchange's ticker symbols and leaves the reading of its replies to the
 * shared bid and ask object parser.
 */
#include "core/indexservice/BitstampProvider.h"

#include "core/indexservice/TickerParsing.h"
#include "core/network/HttpResult.h"

namespace velkor::core::indexservice {

using P = CoinsPair;
using E = ExchangePairInfo;

const ExchangePairTable& BitstampProvider::Table() {
    // USDCDAI has no symbol here and is divided out of USDCUSD and DAIUSD, so both of those
    // entries must stay.
    static const ExchangePairTable table = {
        {P::BTCUSDT, E::Direct("btcusdt")},
        {P::BTCUSDC, E::Direct("btcusdc")},
        {P::ETHUSDT, E::Direct("ethusdt")},
        {P::ETHUSDC, E::Direct("ethusdc")},
        {P::ETHBTC, E::Direct("ethbtc")},
        {P::USDCDAI, E::Composite(P::USDCUSD, P::DAIUSD, Divide)},
        {P::USDCUSDT, E::Direct("usdcusdt")},
        {P::ETHUSD, E::Direct("ethusd")},
        {P::USDCUSD, E::Direct("usdcusd")},
        {P::DAIUSD, E::Direct("daiusd")},
    };
    return table;
}

std::optional<MarketData> BitstampProvider::ParseTicker(CoinsPair pair, const network::HttpResult& reply) const {
    // The reply must already hold a response, as its body is read without a test.
    return ticker::ParseBidAskObject(Table(), pair, reply.response->body);
}

}  // namespace velkor::core::indexservice
