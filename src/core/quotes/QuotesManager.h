#pragma once

// The process-wide source of market quotes: it obtains access to the finance API (a cookie, then
// a crumb every query carries), sends the quote requests of a symbol when asked through Update,
// merges the replies of each symbol into one MarketInfo, announces every change with
// QuotesRequestComplete and hands out copies with GetMarketInfo. It shares the application's one
// network manager and lives on the GUI thread.

#include "app/utils/ThreadSafety.h"
#include "core/quotes/MarketInfo.h"
#include "core/quotes/QuotesRequest.h"

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QSslCertificate>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;
class QSslConfiguration;

namespace velkor::core::quotes {

// Where the quotes come from; each a scheme and host without a path.
struct QuotesEndpoints {
    QString finance_cookie_url = QStringLiteral("https://fc.yahoo.com");
    QString finance_api_url = QStringLiteral("https://query2.finance.yahoo.com");
    QString nonkyc_api_url = QStringLiteral("https://api.nonkyc.io");
    QList<QSslCertificate> ca_certificates;  // trusted besides the system's

    bool operator==(const QuotesEndpoints&) const = default;
};

class QuotesManager : public QObject {
    Q_OBJECT

public:
    // The first retry of a cookie step without cookies and of a failed crumb request; each
    // further failure in a row doubles the wait, up to kMaxRetryMs.
    static constexpr int kRetryMs = 10000;
    // A finance service that stays unreachable (no network, blocked) is asked about every ten
    // minutes instead of every ten seconds for as long as the wallet runs.
    static constexpr int kMaxRetryMs = 10 * 60 * 1000;
    // The refresh delay given to a cookie without an expiry date, which would otherwise count as
    // expiring at once and make the refresh fire over and over.
    static constexpr qint64 kSessionCookieRefreshMs = 24LL * 3600 * 1000;
    // The longest any request may take; a hung service is given up and its step retried.
    static constexpr int kRequestTimeoutMs = 10000;

    // The process-wide instance, made on first use; its thread is the caller's.
    static QuotesManager* Instance();

    // A manager of its own; the program uses Instance(), tests make their own.
    QuotesManager();
    ~QuotesManager() override;

    // Attaches the shared network manager (not owned) and starts the cookie step; null detaches.
    void SetNetworkAccessManager(QNetworkAccessManager* manager);
    // Points the manager at other endpoints; while attached, access is obtained again from them.
    void SetEndpoints(const QuotesEndpoints& endpoints);

    // A copy of the symbol's record; empty when nothing was gathered for it. Any thread.
    std::optional<MarketInfo> GetMarketInfo(const std::string& symbol);

    // What the requests read.
    QNetworkAccessManager* GetNetworkAccessManager() const { return network_; }
    QList<QNetworkCookie> GetCookies() const { return cookies_; }
    QString GetCrumb() const { return crumb_; }
    const QuotesEndpoints& GetEndpoints() const { return endpoints_; }
    // The default TLS configuration with TLS 1.2 and the configured extra authorities.
    QSslConfiguration MakeTlsConfiguration() const;
    // The transfer time-out every request carries (kRequestTimeoutMs unless a test shortens it).
    int GetRequestTimeoutMs() const { return request_timeout_ms_; }
    void SetRequestTimeoutMs(int timeoutMs) { request_timeout_ms_ = timeoutMs; }
    // The first retry's wait (kRetryMs unless a test shortens it); the cap stays kMaxRetryMs.
    void SetRetryMs(int retryMs) { retry_ms_ = retryMs; }

Q_SIGNALS:
    // A copy of a symbol's record right after a reply changed it.
    void QuotesRequestComplete(velkor::core::quotes::MarketInfo info);
    // Asks for fresh quotes of a symbol; may be emitted from any thread.
    void Update(std::string symbol);
    // The cookie and the crumb are ready: quotes can be asked for.
    void Connected();

public Q_SLOTS:
    void OnUpdate(std::string symbol);
    void OnReplyFinished(QNetworkReply* reply);

private:
    void RequestCookie();
    bool ProcessCookieReply(QNetworkReply* reply);
    void RequestCrumb();
    bool ProcessCrumbReply(QNetworkReply* reply);
    void ScheduleCookieRequest(qint64 delayMs);
    // The wait before the next try of a step that has now failed `failures` times in a row
    // (counted up here).
    int NextRetryMs(int& failures) const;
    void SendRequest(const QuotesRequestPtr& request);
    // A GET of `url` with the browser User-Agent, TLS 1.2 and the extra authorities.
    QNetworkReply* Get(const QUrl& url, bool withCookies);

    QNetworkAccessManager* network_ = nullptr;
    QuotesEndpoints endpoints_;
    int request_timeout_ms_ = kRequestTimeoutMs;
    int retry_ms_ = kRetryMs;
    // Failures in a row of each step, since its last success or the last change of endpoints.
    int cookie_failures_ = 0;
    int crumb_failures_ = 0;
    // The cookies and the crumb are written and read on the manager's thread only (replies and
    // requests are handled there); the locks guard the sets of replies in flight.
    std::set<QNetworkReply*> cookie_replies_ GUARDED_BY(cookie_lock_);
    utils::Mutex cookie_lock_;
    QList<QNetworkCookie> cookies_;
    std::set<QNetworkReply*> crumb_replies_ GUARDED_BY(crumb_lock_);
    utils::Mutex crumb_lock_;
    QString crumb_;
    std::map<QNetworkReply*, QuotesRequestPtr> requests_ GUARDED_BY(request_lock_);
    utils::Mutex request_lock_;
    std::map<std::string, std::shared_ptr<MarketInfo>> markets_ GUARDED_BY(market_lock_);
    utils::Mutex market_lock_;
};

}  // namespace velkor::core::quotes
