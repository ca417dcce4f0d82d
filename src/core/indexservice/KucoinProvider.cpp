/*
 * Prices coin pairs from Kucoin ticker replies. The table names a market for a pair or the two
 * pairs it is combined from, and the parser reads one market's best bid and ask through
 * ticker::Read, giving an empty result when the reply reports no success or lacks a price.
 */
#include "core/indexservice/KucoinProvider.h"

#include "core/indexservice/TickerParsing.h"
#include "core/network/HttpResult.h"

namespace velkor::core::indexservice {

using P = CoinsPair;
using E = ExchangePairInfo;

const ExchangePairTable& KucoinProvider::Table() {
    // With XMR/USDT at 150 and USDT/DAI at 1.002, XMR/DAI is 150 × 1.002 = 150.3.
    static const ExchangePairTable table = {
        {P::XMRBTC, E::Direct("XMR-BTC")},
        {P::XMRETH, E::Direct("XMR-ETH")},
        {P::XMRUSDT, E::Direct("XMR-USDT")},
        {P::XMRUSDC, E::Composite(P::XMRUSDT, P::USDCUSDT, Divide)},
        {P::XMRDAI, E::Composite(P::XMRUSDT, P::USDTDAI, Multiply)},
        {P::BTCUSDT, E::Direct("BTC-USDT")},
        {P::BTCUSDC, E::Direct("BTC-USDC")},
        {P::BTCDAI, E::Direct("BTC-DAI")},
        {P::ETHUSDT, E::Direct("ETH-USDT")},
        {P::ETHUSDC, E::Direct("ETH-USDC")},
        {P::ETHDAI, E::Direct("ETH-DAI")},
        {P::ETHBTC, E::Direct("ETH-BTC")},
        {P::USDTDAI, E::Direct("USDT-DAI")},
        {P::USDCUSDT, E::Direct("USDC-USDT")},
    };
    return table;
}

// {"code": "200000", "data": {"bestBid": "...", "bestAsk": "...", ...}}
std::optional<MarketData> KucoinProvider::ParseTicker(CoinsPair pair, const network::HttpResult& reply) const {
    return ticker::Read(Table(), pair, reply.response->body, [](const nlohmann::json& json, const ExchangePairInfo&) {
        const nlohmann::json* code = ticker::Member(json, "code");
        const nlohmann::json* data = ticker::Member(json, "data");
        // The code is compared as a string, so a numeric 200000 is refused. A data member that is
        // null passes here and fails in NumberTexts, which finds no keys in it.
        if (code == nullptr || *code != "200000" || data == nullptr) {
            return ticker::Prices();
        }
        return ticker::NumberTexts(*data, "bestBid", "bestAsk");
    });
}

}  // namespace velkor::core::indexservice
