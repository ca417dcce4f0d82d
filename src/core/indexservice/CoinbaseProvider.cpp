/*
 * Maps index pairs to Coinbase markets and leaves the reading of the ticker reply to the shared
 * bid and ask parser.
 */
#include "core/indexservice/CoinbaseProvider.h"

#include "core/indexservice/TickerParsing.h"
#include "core/network/HttpResult.h"

namespace velkor::core::indexservice {

using P = CoinsPair;
using E = ExchangePairInfo;

const ExchangePairTable& CoinbaseProvider::Table() {
    // USDT-USDC is priced in USDC, so Inverse is needed for USDCUSDT: 1.25 USDC for one USDT
    // becomes 0.8.
    static const ExchangePairTable table = {
        {P::BTCUSDT, E::Direct("BTC-USDT")},
        {P::ETHUSDT, E::Direct("ETH-USDT")},
        {P::ETHDAI, E::Direct("ETH-DAI")},
        {P::ETHBTC, E::Direct("ETH-BTC")},
        {P::USDCUSDT, E::Direct("USDT-USDC", Inverse)},
    };
    return table;
}

std::optional<MarketData> CoinbaseProvider::ParseTicker(CoinsPair pair, const network::HttpResult& reply) const {
    return ticker::ParseBidAskObject(Table(), pair, reply.response->body);
}

}  // namespace velkor::core::indexservice
