/*
 * Prices coin pairs from Nonkyc ticker replies, whose bid and ask sit as strings at the top level
 * of the JSON, so the shared ticker::ParseBidAskObject does the parsing.
 */
#include "core/indexservice/NonkycProvider.h"

#include "core/indexservice/TickerParsing.h"
#include "core/network/HttpResult.h"

namespace velkor::core::indexservice {

using P = CoinsPair;
using E = ExchangePairInfo;

const ExchangePairTable& NonkycProvider::Table() {
    // The ORV market is quoted in USDT, so other coins reach ORV by division: 300 / 0.06 = 5000
    // for XMR/ORV.
    static const ExchangePairTable table = {
        {P::XMRORV, E::Composite(P::XMRUSDT, P::ORVUSDT, Divide)},
        {P::XMRUSDT, E::Direct("XMR_USDT")},
        {P::BTCORV, E::Composite(P::BTCUSDT, P::ORVUSDT, Divide)},
        {P::BTCUSDT, E::Direct("BTC_USDT")},
        {P::ORVUSDT, E::Direct("ORV_USDT")},
        {P::ORVUSDC, E::Composite(P::ORVUSDT, P::USDCUSDT, Divide)},
        {P::ETHUSDT, E::Direct("ETH_USDT")},
        {P::ETHORV, E::Composite(P::ETHUSDT, P::ORVUSDT, Divide)},
        {P::USDCUSDT, E::Direct("USDC_USDT")},
    };
    return table;
}

std::optional<MarketData> NonkycProvider::ParseTicker(CoinsPair pair, const network::HttpResult& reply) const {
    return ticker::ParseBidAskObject(Table(), pair, reply.response->body);
}

}  // namespace velkor::core::indexservice
