#pragma once

// The base of the ten exchange providers: each asks its exchange's public ticker API for the best
// bid and ask of a coin pair its pair table holds. Every failure ends as an empty result.
// Providers hold no state that changes while they are asked, so one provider serves many threads
// at once; the settings below are made before the price index starts asking.

#include "core/indexservice/CoinsPair.h"
#include "core/indexservice/ExchangePairInfo.h"
#include "core/indexservice/MarketData.h"

#include <QList>
#include <QSslCertificate>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QNetworkAccessManager;

namespace velkor::core::network {
struct HttpResult;
}

namespace velkor::core::indexservice {

// Where a direct entry's request goes.
struct TickerRequest {
    std::string base_url;  // scheme and host, no path
    int32_t port = 0;      // 0: the scheme's default port
    std::string path;      // path and query
};

class IExchangeProvider {
public:
    // The longest a single ticker request may take: one exchange that hangs must not hold up
    // the index's cycle.
    static constexpr int kRequestTimeoutMs = 10000;

    IExchangeProvider(std::string name, std::string baseUrl);
    virtual ~IExchangeProvider() = default;

    // A copy of the provider's pair table.
    virtual ExchangePairTable GetPairTable() const = 0;
    // The request of a pair's market; empty when the table has no entry for the pair.
    virtual std::optional<TickerRequest> GetTickerRequest(CoinsPair pair) const = 0;
    // The bid and ask in a reply to the pair's request; empty when the pair has no entry, the
    // body is not the exchange's ticker for that market, or a price is not a finite number.
    virtual std::optional<MarketData> ParseTicker(CoinsPair pair, const network::HttpResult& reply) const = 0;

    // The quote of a pair: one request for a direct entry, the two components for a composite;
    // empty for a pair without an enabled entry (nothing is sent then) and on any failure. The
    // requests go through `manager` when given (one of the calling thread, kept for many
    // requests), else through a manager made for this call.
    std::optional<MarketData> GetMarketData(CoinsPair pair, QNetworkAccessManager* manager = nullptr) const;
    // The same without blocking: the requests go through `manager` (on the calling thread, which
    // must run its event loop) and `done` gets the quote there once the last of them ends; for a
    // pair that needs no request it runs before this returns. The requests are replies of
    // `manager`, so aborting its replies ends them (with no quote).
    void RequestMarketData(CoinsPair pair, QNetworkAccessManager& manager,
                           std::function<void(std::optional<MarketData>)> done) const;
    // True when the table has an enabled entry for the pair, so GetMarketData may send a request.
    bool Serves(CoinsPair pair) const;

    const std::string& GetName() const { return name_; }
    const std::string& GetBaseUrl() const { return base_url_; }
    // Points the provider at another endpoint (scheme and host) of the same API.
    void SetBaseUrl(std::string baseUrl) { base_url_ = std::move(baseUrl); }
    // Certificate authorities trusted besides the system's.
    void SetCaCertificates(const QList<QSslCertificate>& certificates) { ca_certificates_ = certificates; }
    // The time limit of one request, kRequestTimeoutMs unless set; a value of 0 or less keeps it.
    void SetRequestTimeout(int timeoutMs);

    // A flag that, once set, makes composites skip their second component, so the index stops
    // without starting requests it would only abort. Null: none.
    void SetAbortFlag(const std::atomic<bool>* abort) { abort_ = abort; }

protected:
    // The request of `pair` in `table`, the symbol put in place of "%1%" in `pathFormat`.
    std::optional<TickerRequest> MakeTickerRequest(const ExchangePairTable& table, CoinsPair pair,
                                                   const std::string& pathFormat) const;

private:
    bool Aborted() const;

    std::string name_;
    std::string base_url_;
    QList<QSslCertificate> ca_certificates_;
    int timeout_ms_ = kRequestTimeoutMs;
    const std::atomic<bool>* abort_ = nullptr;
};

using ExchangeProviderPtr = std::shared_ptr<IExchangeProvider>;

}  // namespace velkor::core::indexservice
