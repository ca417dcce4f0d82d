/*
 * Fetches a pair's quote from one exchange, using the table, request and parser of the derived
 * provider. RequestMarketData does the work through callbacks: a direct entry sends one request, a
 * composite calls the method again for each component and combines the results. GetMarketData
 * wraps it in an event loop for callers that want to wait. On each path done receives either a
 * finite quote or nothing.
 */
#include "core/indexservice/IExchangeProvider.h"

#include "app/utils/Log.h"
#include "core/network/HttpRequester.h"

#include <QEventLoop>
#include <QNetworkAccessManager>

#include <cmath>

namespace velkor::core::indexservice {

namespace {

// Finite does not mean positive: a zero price passes here and is left for the caller to judge.
bool IsUsable(const MarketData& data) {
    return std::isfinite(data.last_bid) && std::isfinite(data.last_ask);
}

}  // namespace

IExchangeProvider::IExchangeProvider(std::string name, std::string baseUrl)
    : name_(std::move(name)), base_url_(std::move(baseUrl)) {}

void IExchangeProvider::SetRequestTimeout(int timeoutMs) {
    if (timeoutMs > 0) {
        // Init passes its configured timeout through here to new providers, so a value of 0 or
        // less leaves them at kRequestTimeoutMs.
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
    std::unique_ptr<QNetworkAccessManager> owned;
    if (manager == nullptr) {
        owned = std::make_unique<QNetworkAccessManager>();
        manager = owned.get();
    }
    std::optional<MarketData> quote;
    bool ended = false;
    QEventLoop loop;
    RequestMarketData(pair, *manager, [&](std::optional<MarketData> answer) {
        quote = answer;
        ended = true;
        loop.quit();
    });
    // The callback may already have run inside RequestMarketData, for example for a disabled pair.
    // Its quit() then came before exec() and had no effect, so entering the loop would wait
    // forever.
    if (!ended) {
        loop.exec();
    }
    return quote;
}

void IExchangeProvider::RequestMarketData(CoinsPair pair, QNetworkAccessManager& manager,
                                          std::function<void(std::optional<MarketData>)> done) const {
    // A local copy that is gone when this method returns, although the replies come later. The
    // callbacks below therefore capture entry by value; the provider and the manager must outlive
    // the request.
    const ExchangePairTable table = GetPairTable();
    const auto found = table.find(pair);
    if (found == table.end() || !found->second.enabled) {
        done(std::nullopt);
        return;
    }
    const ExchangePairInfo& entry = found->second;
    if (entry.IsComposite()) {
        // The second component is asked only once the first has a quote.
        RequestMarketData(entry.first_pair, manager,
                          [this, entry, &manager, done = std::move(done)](std::optional<MarketData> first) mutable {
                              // The abort flag is checked again here because aborting the
                              // manager's replies only reaches those that already exist, not a
                              // second request sent afterwards. The lambda is mutable so that done
                              // can be moved on.
                              if (!first || Aborted()) {
                                  done(std::nullopt);
                                  return;
                              }
                              RequestMarketData(entry.second_pair, manager,
                                                [entry, first, done = std::move(done)](std::optional<MarketData> second) {
                                                    if (!second) {
                                                        done(std::nullopt);
                                                        return;
                                                    }
                                                    // Bid is combined with bid and ask with ask. For
                                                    // XMRETH, a first bid of 150 and a second of 3000
                                                    // give 0.05.
                                                    const MarketData joined{
                                                        entry.combine(first->last_bid, second->last_bid),
                                                        entry.combine(first->last_ask, second->last_ask)};
                                                    done(IsUsable(joined) ? std::optional<MarketData>(joined)
                                                                          : std::nullopt);
                                                });
                          });
        return;
    }
    const std::optional<TickerRequest> request = GetTickerRequest(pair);
    if (!request) {
        done(std::nullopt);
        return;
    }
    network::HttpRequester requester(request->base_url, request->port, &manager);
    requester.SetCaCertificates(ca_certificates_);
    requester.Send(request->path, {}, timeout_ms_, [this, pair, done = std::move(done)](network::HttpResult result) {
        std::optional<MarketData> data;
        if (result.error == network::HttpError::Completed) {
            // A reply's callback runs inside the event loop, which no exception may cross.
            try {
                data = ParseTicker(pair, result);
            } catch (const std::exception& e) {
                VLOG_ERROR(log::IndexService) << name_ << ": " << CoinsPairText(pair) << ": " << e.what();
            }
        }
        // Every outcome, be it a network error, a parser exception or a price that is not finite,
        // ends in this one call, so a waiting caller is always released.
        done(data && IsUsable(*data) ? data : std::nullopt);
    });
}

std::optional<TickerRequest> IExchangeProvider::MakeTickerRequest(const ExchangePairTable& table, CoinsPair pair,
                                                                  const std::string& pathFormat) const {
    // The enabled flag is not looked at here; RequestMarketData has checked it and has already
    // dealt with composites, whose symbol is empty.
    const auto found = table.find(pair);
    if (found == table.end()) {
        return std::nullopt;
    }
    std::string path = pathFormat;
    const std::string::size_type marker = path.find("%1%");
    if (marker == std::string::npos) {
        return std::nullopt;
    }
    // The marker is three characters long: "/v3/markets/%1%/ticker" with ETH-BTC becomes
    // "/v3/markets/ETH-BTC/ticker". Only the first marker is replaced.
    path.replace(marker, 3, found->second.symbol);
    return TickerRequest{base_url_, 0, std::move(path)};
}

}  // namespace velkor::core::indexservice
