/*
 * Maps index pairs to Bittrex markets and takes the bid and ask out of a ticker reply. The base
 * class builds the request from Table and ParseTicker reads with the same table, so the symbol
 * asked for is also the one the answer is checked against.
 */
#include "core/indexservice/BittrexProvider.h"

#include "core/indexservice/TickerParsing.h"
#include "core/network/HttpResult.h"

namespace velkor::core::indexservice {

using P = CoinsPair;
using E = ExchangePairInfo;

const ExchangePairTable& BittrexProvider::Table() {
    // Inverse turns round a market quoted the other way: a DAI-USDT price of 0.8 becomes a USDTDAI
    // rate of 1.25. The entries marked false stay listed, but RequestMarketData answers them
    // without sending a request.
    static const ExchangePairTable table = {
        {P::BTCUSDT, E::Direct("BTC-USDT")},
        {P::BTCUSDC, E::Direct("BTC-USDC")},
        {P::BTCDAI, E::Direct("DAI-BTC", Inverse, false)},
        {P::ETHUSDT, E::Direct("ETH-USDT")},
        {P::ETHUSDC, E::Direct("ETH-USDC")},
        {P::ETHBTC, E::Direct("ETH-BTC")},
        {P::USDTDAI, E::Direct("DAI-USDT", Inverse)},
        {P::USDCDAI, E::Composite(P::USDCUSD, P::DAIUSD, Divide, false)},
        {P::USDCUSDT, E::Direct("USDC-USDT")},
        {P::ETHUSD, E::Direct("ETH-USD")},
        {P::USDCUSD, E::Direct("USDC-USD")},
        {P::DAIUSD, E::Direct("DAI-USD")},
    };
    return table;
}

// {"symbol": "ETH-BTC", "lastTradeRate": "...", "bidRate": "...", "askRate": "..."}
std::optional<MarketData> BittrexProvider::ParseTicker(CoinsPair pair, const network::HttpResult& reply) const {
    return ticker::Read(Table(), pair, reply.response->body, [](const nlohmann::json& json, const ExchangePairInfo& entry) {
        const nlohmann::json* symbol = ticker::Member(json, "symbol");
        // An answer for another market gives empty prices, so it cannot pass as this pair's quote.
        if (symbol == nullptr || *symbol != entry.symbol) {
            return ticker::Prices();
        }
        return ticker::NumberTexts(json, "bidRate", "askRate");
    });
}

}  // namespace velkor::core::indexservice
