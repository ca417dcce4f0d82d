/*
 * Prices coin pairs from Okx ticker replies. Each pair in the table has a market of its own, and
 * the parser accepts a reply only if it reports success and describes exactly that spot market,
 * before ticker::Read applies the entry's transform.
 */
#include "core/indexservice/OkxProvider.h"

#include "core/indexservice/TickerParsing.h"
#include "core/network/HttpResult.h"

namespace velkor::core::indexservice {

using P = CoinsPair;
using E = ExchangePairInfo;

const ExchangePairTable& OkxProvider::Table() {
    // The DAI-USDT market runs the opposite way to USDT/DAI, hence the inverse: 1.25 USDT for a
    // DAI is 0.8 DAI for a USDT.
    static const ExchangePairTable table = {
        {P::BTCUSDT, E::Direct("BTC-USDT")},
        {P::BTCUSDC, E::Direct("BTC-USDC")},
        {P::ETHUSDT, E::Direct("ETH-USDT")},
        {P::ETHUSDC, E::Direct("ETH-USDC")},
        {P::ETHBTC, E::Direct("ETH-BTC")},
        {P::USDTDAI, E::Direct("DAI-USDT", Inverse)},
        {P::USDCUSDT, E::Direct("USDC-USDT")},
    };
    return table;
}

// {"code": "0", "msg": "", "data": [{"instType": "SPOT", "instId": "<symbol>", "bidPx": "...", "askPx": "...", ...}]}
std::optional<MarketData> OkxProvider::ParseTicker(CoinsPair pair, const network::HttpResult& reply) const {
    return ticker::Read(Table(), pair, reply.response->body, [](const nlohmann::json& json, const ExchangePairInfo& entry) {
        const nlohmann::json* code = ticker::Member(json, "code");
        // Success may come as the integer 0 or the string "0"; the integer check keeps a
        // floating-point 0.0 from matching.
        const bool success = code != nullptr && ((code->is_number_integer() && *code == 0) || *code == "0");
        const nlohmann::json* data = ticker::Member(json, "data");
        if (!success || data == nullptr || !ticker::IsArrayOf(*data, 1)) {
            return ticker::Prices();
        }
        const nlohmann::json& market = (*data)[0];
        const nlohmann::json* type = ticker::Member(market, "instType");
        const nlohmann::json* id = ticker::Member(market, "instId");
        // The symbol must match too, so a quote for another market is never taken for this pair's.
        if (type == nullptr || *type != "SPOT" || id == nullptr || *id != entry.symbol) {
            return ticker::Prices();
        }
        return ticker::NumberTexts(market, "bidPx", "askPx");
    });
}

}  // namespace velkor::core::indexservice
