#include "core/indexservice/IExchangeProvider.h"

#include "app/utils/Log.h"
#include "core/network/HttpRequester.h"

#include <cmath>

namespace velkor::core::indexservice {

namespace {

bool IsUsable(const MarketData& data) {
    return std::isfinite(data.last_bid) && std::isfinite(data.last_ask);
}

}  // namespace

IExchangeProvider::IExchangeProvider(std::string name, std::string baseUrl)
    : name_(std::move(name)), base_url_(std::move(baseUrl)) {}

void IExchangeProvider::SetRequestTimeout(int timeoutMs) {
    if (timeoutMs > 0) {
        timeout_ms_ = timeoutMs;
    }
}

bool IExchangeProvider::Aborted() const {
    return abort_ != nullptr && abort_->load();
}

bool IExchangeProvider::Serves(CoinsPair pair) const {
    const ExchangePairTable table = GetPairTable();
    const auto found = table.find(pair);
    return found != table.end() && found->second.enabled;
}

std::optional<MarketData> IExchangeProvider::GetMarketData(CoinsPair pair, QNetworkAccessManager* manager) const {
    const ExchangePairTable table = GetPairTable();
    const auto found = table.find(pair);
    if (found == table.end() || !found->second.enabled) {
        return std::nullopt;
    }
    const ExchangePairInfo& entry = found->second;
    if (entry.IsComposite()) {
        // The second component is asked only once the first has a quote.
        const std::optional<MarketData> first = GetMarketData(entry.first_pair, manager);
        if (!first || Aborted()) {
            return std::nullopt;
        }
        const std::optional<MarketData> second = GetMarketData(entry.second_pair, manager);
        if (!second) {
            return std::nullopt;
        }
        const MarketData joined{entry.combine(first->last_bid, second->last_bid),
                                entry.combine(first->last_ask, second->last_ask)};
        return IsUsable(joined) ? std::optional<MarketData>(joined) : std::nullopt;
    }
    const std::optional<TickerRequest> request = GetTickerRequest(pair);
    if (!request) {
        return std::nullopt;
    }
    try {
        network::HttpRequester requester(request->base_url, request->port, manager);
        requester.SetCaCertificates(ca_certificates_);
        requester.SetAbortFlag(abort_);
        const network::HttpResult result = requester.Get(request->path, {}, timeout_ms_);
        if (result.error != network::HttpError::Completed) {
            return std::nullopt;
        }
        const std::optional<MarketData> data = ParseTicker(pair, result);
        return data && IsUsable(*data) ? data : std::nullopt;
    } catch (const std::exception& e) {
        VLOG_ERROR(log::IndexService) << name_ << ": " << CoinsPairText(pair) << ": " << e.what();
        return std::nullopt;
    }
}

std::optional<TickerRequest> IExchangeProvider::MakeTickerRequest(const ExchangePairTable& table, CoinsPair pair,
                                                                  const std::string& pathFormat) const {
    const auto found = table.find(pair);
    if (found == table.end()) {
        return std::nullopt;
    }
    std::string path = pathFormat;
    const std::string::size_type marker = path.find("%1%");
    if (marker == std::string::npos) {
        return std::nullopt;
    }
    path.replace(marker, 3, found->second.symbol);
    return TickerRequest{base_url_, 0, std::move(path)};
}

}  // namespace velkor::core::indexservice
