/*
 * Turns a provider number into its name and into a new provider object. The number is the only
 * key: IndexService::Init counts from 0 to kExchangeProviderCount - 1 and creates one provider for
 * each. The name given at creation then identifies the provider in endpoint overrides, backoff
 * records and log lines.
 */
#include "core/indexservice/ExchangeProviders.h"

#include "app/utils/Log.h"
#include "core/indexservice/BitfinexProvider.h"
#include "core/indexservice/BitstampProvider.h"
#include "core/indexservice/BittrexProvider.h"
#include "core/indexservice/CoinbaseProvider.h"
#include "core/indexservice/GeminiProvider.h"
#include "core/indexservice/HuobiProvider.h"
#include "core/indexservice/KrakenProvider.h"
#include "core/indexservice/KucoinProvider.h"
#include "core/indexservice/NonkycProvider.h"
#include "core/indexservice/OkxProvider.h"

namespace velkor::core::indexservice {

std::string ExchangeProviderName(int32_t type) {
    // Indexed by the ExchangeProviderType value, so the order must match the enumeration: Kraken
    // is 6 and stands at index 6. Changing a name also changes the key under which an endpoint
    // override is found.
    static const char* const kNames[] = {"Bitfinex", "Bitstamp", "Bittrex", "Coinbase", "Gemini",
                                         "Huobi",    "Kraken",   "Kucoin",  "Nonkyc",   "Okx"};
    if (type < 0 || type >= kExchangeProviderCount) {
        return "Invalid Provider";
    }
    return kNames[type];
}

std::shared_ptr<IExchangeProvider> CreateExchangeProvider(int32_t type) {
    const std::string name = ExchangeProviderName(type);
    // The enumeration has a fixed underlying type, so casting a number outside 0 to 9 is well
    // defined; it matches no case and falls through to the error below.
    switch (ExchangeProviderType(type)) {
        case ExchangeProviderType::Bitfinex:
            return std::make_shared<BitfinexProvider>(name);
        case ExchangeProviderType::Bitstamp:
            return std::make_shared<BitstampProvider>(name);
        case ExchangeProviderType::Bittrex:
            return std::make_shared<BittrexProvider>(name);
        case ExchangeProviderType::Coinbase:
            return std::make_shared<CoinbaseProvider>(name);
        case ExchangeProviderType::Gemini:
            return std::make_shared<GeminiProvider>(name);
        case ExchangeProviderType::Huobi:
            return std::make_shared<HuobiProvider>(name);
        case ExchangeProviderType::Kraken:
            return std::make_shared<KrakenProvider>(name);
        case ExchangeProviderType::Kucoin:
            return std::make_shared<KucoinProvider>(name);
        case ExchangeProviderType::Nonkyc:
            return std::make_shared<NonkycProvider>(name);
        case ExchangeProviderType::Okx:
            return std::make_shared<OkxProvider>(name);
    }
    VLOG_ERROR(log::IndexService) << "Unknown ExchangeProvider " << type;
    return nullptr;
}

}  // namespace velkor::core::indexservice
