/*
 * Maps index pairs to Huobi markets and reads the best bid and ask from the merged ticker. Pairs
 * without a market of their own are composites of two other entries in the table, which the base
 * class asks one after the other. ParseTicker therefore only sees replies for direct entries.
 */
#include "core/indexservice/HuobiProvider.h"

#include "core/indexservice/TickerParsing.h"
#include "core/network/HttpResult.h"

namespace velkor::core::indexservice {

using P = CoinsPair;
using E = ExchangePairInfo;

const ExchangePairTable& HuobiProvider::Table() {
    // The operation follows from the quote coins. XMRETH divides two USDT prices, 150 / 3000 =
    // 0.05, while XMRDAI multiplies, 150 USDT times 1.25 DAI per USDT = 187.5. Each component must
    // itself be an enabled entry here, or the composite gives no quote.
    static const ExchangePairTable table = {
        {P::XMRETH, E::Composite(P::XMRUSDT, P::ETHUSDT, Divide)},
        {P::XMRUSDT, E::Direct("xmrusdt")},
        {P::XMRUSDC, E::Composite(P::XMRUSDT, P::USDCUSDT, Divide)},
        {P::XMRDAI, E::Composite(P::XMRUSDT, P::USDTDAI, Multiply)},
        {P::BTCUSDT, E::Direct("btcusdt")},
        {P::BTCUSDC, E::Direct("btcusdc")},
        {P::ETHUSDT, E::Direct("ethusdt")},
        {P::ETHUSDC, E::Direct("ethusdc")},
        {P::ETHBTC, E::Direct("ethbtc")},
        {P::USDTDAI, E::Direct("daiusdt", Inverse)},
        {P::USDCDAI, E::Direct("daiusdc", Inverse)},
        {P::USDCUSDT, E::Direct("usdcusdt")},
    };
    return table;
}

// {"status": "ok", "ch": "market.<symbol>.detail.merged", "tick": {"bid": [price, size], "ask": [...]}}
std::optional<MarketData> HuobiProvider::ParseTicker(CoinsPair pair, const network::HttpResult& reply) const {
    return ticker::Read(Table(), pair, reply.response->body, [](const nlohmann::json& json, const ExchangePairInfo& entry) {
        const nlohmann::json* status = ticker::Member(json, "status");
        const nlohmann::json* channel = ticker::Member(json, "ch");
        // The channel names the market, so comparing it with the entry's symbol keeps out a reply
        // for another one.
        if (status == nullptr || *status != "ok" || channel == nullptr ||
            *channel != "market." + entry.symbol + ".detail.merged") {
            return ticker::Prices();
        }
        const nlohmann::json* tick = ticker::Member(json, "tick");
        const nlohmann::json* bids = tick ? ticker::Member(*tick, "bid") : nullptr;
        const nlohmann::json* asks = tick ? ticker::Member(*tick, "ask") : nullptr;
        // The shape is checked before indexing; only element 0, the price, is used.
        if (bids == nullptr || asks == nullptr || !ticker::IsArrayOf(*bids, 2) || !ticker::IsArrayOf(*asks, 2)) {
            return ticker::Prices();
        }
        const auto bid = ticker::Number((*bids)[0]);
        // The ask is read only after a valid bid, so a filled ask means that both can be
        // dereferenced.
        const auto ask = bid ? ticker::Number((*asks)[0]) : std::nullopt;
        return ask ? ticker::Prices({*bid, *ask}) : std::nullopt;
    });
}

}  // namespace velkor::core::indexservice
