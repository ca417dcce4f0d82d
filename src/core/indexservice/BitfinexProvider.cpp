/*
 * Maps coin pairs to the exchange's ticker symbols and reads bid and ask from its array-shaped
 * reply. A direct entry names a symbol to request, while a composite entry names two other pairs
 * and the function that joins them. Both parts of each composite are direct entries in the same
 * table, so removing a direct entry can break a composite.
 */
#include "core/indexservice/BitfinexProvider.h"

#include "core/indexservice/TickerParsing.h"
#include "core/network/HttpResult.h"

namespace velkor::core::indexservice {

using P = CoinsPair;
using E = ExchangePairInfo;

const ExchangePairTable& BitfinexProvider::Table() {
    static const ExchangePairTable table = {
        {P::XMRBTC, E::Direct("tXMRBTC")},
        {P::XMRETH, E::Composite(P::XMRUSDT, P::ETHUSDT, Divide)},
        {P::XMRUSDT, E::Direct("tXMRUST")},
        {P::XMRUSDC, E::Composite(P::XMRUSDT, P::USDCUSDT, Divide)},
        {P::XMRDAI, E::Composite(P::XMRUSD, P::DAIUSD, Divide)},
        {P::BTCUSDT, E::Direct("tBTCUST")},
        {P::BTCDAI, E::Direct("tDAIBTC", Inverse, false)},
        {P::ETHUSDT, E::Direct("tETHUST")},
        {P::ETHBTC, E::Direct("tETHBTC")},
        {P::USDCDAI, E::Composite(P::USDCUSD, P::DAIUSD, Divide)},
        {P::USDCUSDT, E::Direct("tUDCUST")},
        {P::XMRUSD, E::Direct("tXMRUSD")},
        {P::ETHUSD, E::Direct("tETHUSD")},
        {P::USDCUSD, E::Direct("tUDCUSD")},
        {P::DAIUSD, E::Direct("tDAIUSD")},
    };
    return table;
}

// [BID, BID_SIZE, ASK, ASK_SIZE, DAILY_CHANGE, DAILY_CHANGE_RELATIVE, LAST_PRICE, VOLUME, HIGH, LOW]
std::optional<MarketData> BitfinexProvider::ParseTicker(CoinsPair pair, const network::HttpResult& reply) const {
    return ticker::Read(Table(), pair, reply.response->body, [](const nlohmann::json& json, const ExchangePairInfo&) {
        // The shape is checked before indexing, because reading a const JSON array past its end is
        // undefined.
        if (!ticker::IsArrayOf(json, 10)) {
            return ticker::Prices();
        }
        const auto bid = ticker::Number(json[0]);
        // The ask is read only when the bid was a number, so testing the ask alone below covers
        // both.
        const auto ask = bid ? ticker::Number(json[2]) : std::nullopt;
        return ask ? ticker::Prices({*bid, *ask}) : std::nullopt;
    });
}

}  // namespace velkor::core::indexservice
