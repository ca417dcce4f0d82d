/*
 * Drives a chain of asynchronous steps: a cookie request, then a crumb request that sends those
 * cookies, then quote requests, which are ignored until both are present. All replies arrive at
 * one slot, which finds the owning step by looking the reply pointer up in the sets of requests in
 * flight. A failed cookie or crumb step schedules its own retry with a growing wait, and the
 * earliest cookie expiry restarts the chain. Valid quote replies are merged into the symbol's
 * stored record and then announced.
 */
#include "core/quotes/QuotesManager.h"

#include "app/utils/Log.h"
#include "core/quotes/QuotesRequestNonkyc.h"
#include "core/quotes/QuotesRequestYahoo.h"

#include <QDateTime>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace velkor::core::quotes {

namespace {

const QByteArray kUserAgentHeader = "User-Agent";
const QByteArray kUserAgent =
    "Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/58.0.3029.110 "
    "Safari/537.36";

// The reply's error name, its text, the HTTP status and the body, for the error log.
std::string ErrorDescription(QNetworkReply* reply, const QByteArray& body) {
    // valueToKey returns null for a value the enum does not list.
    const char* name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
    return std::string(name ? name : "UnknownError") + ", " + reply->errorString().toStdString() +
           ", HTTP status code - " +
           std::to_string(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()) + ", " +
           body.toStdString();
}

// A cookie for the log: its name, where it applies and when it expires, never its value, which
// is a credential of the session.
std::string DescribeCookie(const QNetworkCookie& cookie) {
    return cookie.name().toStdString() + " (" + std::to_string(cookie.value().size()) + " bytes, domain " +
           cookie.domain().toStdString() + ", expires " +
           (cookie.isSessionCookie() ? std::string("with the session")
                                     : cookie.expirationDate().toString(Qt::ISODate).toStdString()) +
           ")";
}

}  // namespace

QuotesManager* QuotesManager::Instance() {
    // Nothing here deletes the instance, so it stays usable through static destruction.
    static QuotesManager* const instance = new QuotesManager();
    return instance;
}

QuotesManager::QuotesManager() {
    // Queued delivery copies arguments through the meta-type system, so both types are registered
    // before the first queued connection is made.
    qRegisterMetaType<MarketInfo>("velkor::core::quotes::MarketInfo");
    qRegisterMetaType<std::string>("std::string");
    // Queued, so an Update emitted on another thread is handled on the manager's own thread, where
    // cookies and crumb are used.
    connect(this, &QuotesManager::Update, this, &QuotesManager::OnUpdate, Qt::QueuedConnection);
}

QuotesManager::~QuotesManager() {
    SetNetworkAccessManager(nullptr);
}

// Passing the current manager again keeps the replies in flight and a single finished connection,
// but starts the cookie step anew.
void QuotesManager::SetNetworkAccessManager(QNetworkAccessManager* manager) {
    if (network_ != nullptr) {
        disconnect(network_, &QNetworkAccessManager::finished, this, &QuotesManager::OnReplyFinished);
    }
    if (network_ != manager) {
        // Replies in flight belong to the old manager, which may delete them: a later reply at the
        // same address must not be taken for one of them.
        // Each set stands alone: they are emptied one at a time.
        {
            utils::LockGuard lock(cookie_lock_);
            cookie_replies_.clear();
        }
        {
            utils::LockGuard lock(crumb_lock_);
            crumb_replies_.clear();
        }
        {
            utils::LockGuard lock(request_lock_);
            requests_.clear();
        }
    }
    network_ = manager;
    if (network_ == nullptr) {
        return;
    }
    connect(network_, &QNetworkAccessManager::finished, this, &QuotesManager::OnReplyFinished);
    // The request goes out from the event loop after this call returns; if the manager is detached
    // by then, RequestCookie does nothing.
    QTimer::singleShot(0, this, [this] { RequestCookie(); });
}

void QuotesManager::SetEndpoints(const QuotesEndpoints& endpoints) {
    // Equal endpoints keep the present cookies and crumb, so no new access round is started.
    if (endpoints == endpoints_) {
        return;
    }
    endpoints_ = endpoints;
    // The new hosts start with the shortest retry wait, whatever the old ones had reached. With
    // cookies and crumb cleared, OnUpdate ignores requests until a crumb arrives again.
    cookie_failures_ = 0;
    crumb_failures_ = 0;
    {
        utils::LockGuard lock(cookie_lock_);
        cookies_.clear();
    }
    {
        utils::LockGuard lock(crumb_lock_);
        crumb_.clear();
    }
    if (network_ != nullptr) {
        QTimer::singleShot(0, this, [this] { RequestCookie(); });
    }
}

QSslConfiguration QuotesManager::MakeTlsConfiguration() const {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2);
    if (!endpoints_.ca_certificates.isEmpty()) {
        tls.addCaCertificates(endpoints_.ca_certificates);
    }
    return tls;
}

QNetworkReply* QuotesManager::Get(const QUrl& url, bool withCookies) {
    QNetworkRequest request(url);
    request.setSslConfiguration(MakeTlsConfiguration());
    request.setTransferTimeout(request_timeout_ms_);
    request.setRawHeader(kUserAgentHeader, kUserAgent);
    if (withCookies) {
        request.setHeader(QNetworkRequest::CookieHeader, QVariant::fromValue(cookies_));
    }
    return network_->get(request);
}

void QuotesManager::RequestCookie() {
    if (network_ == nullptr) {
        return;
    }
    utils::LockGuard lock(cookie_lock_);
    cookie_replies_.insert(Get(QUrl(endpoints_.finance_cookie_url), false));
}

bool QuotesManager::ProcessCookieReply(QNetworkReply* reply) {
    utils::LockGuard lock(cookie_lock_);
    // Erasing doubles as the ownership test: zero means the reply belongs to another step, and the
    // caller goes on looking.
    if (cookie_replies_.erase(reply) == 0) {
        return false;
    }
    // The jar took the cookies from the reply's headers; the reply's own status does not matter
    // (the cookie host answers with an error page that sets them).
    const QList<QNetworkCookie> cookies =
        network_ ? network_->cookieJar()->cookiesForUrl(QUrl(endpoints_.finance_cookie_url)) : QList<QNetworkCookie>();
    if (!cookies.isEmpty()) {
        cookie_failures_ = 0;
        cookies_ = cookies;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Starts at the maximum so that the earliest expiry wins: a cookie with one hour left
        // beside a session cookie gives 3,600,000 ms. An expiry already past counts as 0.
        qint64 delay = std::numeric_limits<qint64>::max();
        for (const QNetworkCookie& cookie : cookies) {
            VLOG_VERBOSE(log::Main) << "Quotes cookie: " << DescribeCookie(cookie);
            const qint64 untilExpiry =
                cookie.isSessionCookie() ? kSessionCookieRefreshMs : now.msecsTo(cookie.expirationDate());
            delay = std::min(delay, std::max<qint64>(0, untilExpiry));
        }
        ScheduleCookieRequest(delay);
        // Runs after each cookie refresh too, so every refresh also renews the crumb, and
        // Connected can be emitted more than once.
        QTimer::singleShot(0, this, [this] { RequestCrumb(); });
    } else {
        QTimer::singleShot(NextRetryMs(cookie_failures_), this, [this] { RequestCookie(); });
    }
    // The reply is still emitting finished, so it is deleted later from the event loop.
    reply->deleteLater();
    return true;
}

void QuotesManager::ScheduleCookieRequest(qint64 delayMs) {
    // The timer takes an int of milliseconds, about 24.8 days at most. A cookie valid for a year
    // would overflow it, so it is refreshed at that limit instead.
    const int capped = int(std::clamp<qint64>(delayMs, 0, std::numeric_limits<int>::max()));
    QTimer::singleShot(capped, this, [this] { RequestCookie(); });
}

int QuotesManager::NextRetryMs(int& failures) const {
    // Uses the count before raising it: with 10000 ms the waits are 10, 20, 40, 80, 160 and 320
    // seconds, then 640 is cut to 600. Stopping the shift at 20 keeps the 64-bit product from
    // overflowing.
    const qint64 wait = qint64(retry_ms_) << std::min(failures, 20);
    failures = std::min(failures + 1, 20);
    return int(std::min<qint64>(wait, kMaxRetryMs));
}

void QuotesManager::RequestCrumb() {
    // The cookies may have been cleared by SetEndpoints between the scheduling of this step and
    // its run; the cookie step started there leads back here.
    if (network_ == nullptr || cookies_.isEmpty()) {
        return;
    }
    utils::LockGuard lock(crumb_lock_);
    crumb_replies_.insert(Get(QUrl(endpoints_.finance_api_url + QStringLiteral("/v1/test/getcrumb")), true));
}

bool QuotesManager::ProcessCrumbReply(QNetworkReply* reply) {
    utils::LockGuard lock(crumb_lock_);
    if (crumb_replies_.erase(reply) == 0) {
        return false;
    }
    // Reading consumes the body, so it is kept for both the crumb and the error log.
    const QByteArray body = reply->readAll();
    const QString crumb = QString::fromUtf8(body).trimmed();
    if (reply->error() != QNetworkReply::NoError || crumb.isEmpty()) {
        // An empty crumb would let every query fail while claiming to be connected.
        VLOG_ERROR(log::Main) << "Quotes crumb request error: " << ErrorDescription(reply, body);
        // Retries the crumb alone, with the cookies already held.
        QTimer::singleShot(NextRetryMs(crumb_failures_), this, [this] { RequestCrumb(); });
    } else {
        crumb_failures_ = 0;
        crumb_ = crumb;
        // The crumb is a credential of the session like the cookie: only its size is logged.
        VLOG_VERBOSE(log::Main) << "Quotes crumb:" << " <" << crumb_.size() << " characters>";
        Q_EMIT Connected();
    }
    reply->deleteLater();
    return true;
}

void QuotesManager::OnUpdate(std::string symbol) {
    // A request made too early is dropped, not queued; the caller has to ask again after
    // Connected.
    if (network_ == nullptr || cookies_.isEmpty() || crumb_.isEmpty()) {
        return;
    }
    VLOG_VERBOSE(log::Main) << "New quotes request";
    // This symbol is served by the other source and needs three replies instead of two. Each kind
    // is a separate request whose reply is merged into the same record.
    if (symbol == "ORV/USD") {
        for (int kind : {Asset, Quote, Chart}) {
            SendRequest(std::make_shared<QuotesRequestNonkyc>(this, kind, symbol));
        }
    } else {
        for (int kind : {Quote, Chart}) {
            SendRequest(std::make_shared<QuotesRequestYahoo>(this, kind, symbol));
        }
    }
}

void QuotesManager::SendRequest(const QuotesRequestPtr& request) {
    utils::LockGuard lock(request_lock_);
    // The map holds the request until its reply finishes, and the reply pointer is the only link
    // between the two.
    requests_[request->Send()] = request;
}

void QuotesManager::OnReplyFinished(QNetworkReply* reply) {
    // Each call returns true only for a reply it has claimed and scheduled for deletion, so
    // nothing after it may touch that reply.
    if (ProcessCookieReply(reply) || ProcessCrumbReply(reply)) {
        return;
    }
    utils::LockGuard requestLock(request_lock_);
    const auto found = requests_.find(reply);
    if (found == requests_.end()) {
        return;  // another user's reply on the shared network manager
    }
    const QuotesRequestPtr request = found->second;
    MarketInfo info;
    request->HandleReply(reply, info);
    // The IsValid test also protects the stored record: merging a document that is not an object
    // would replace everything gathered so far.
    if (request->IsOk() && info.IsValid()) {
        // Taken inside request_lock_; keep this order wherever both are needed. GetMarketInfo
        // takes only this one.
        utils::LockGuard marketLock(market_lock_);
        // Creates a null pointer for a symbol seen for the first time, which is filled just below.
        auto& stored = markets_[request->GetSymbol()];
        if (!stored) {
            stored = std::make_shared<MarketInfo>(info);
        } else {
            stored->Merge(info);
        }
        Q_EMIT QuotesRequestComplete(*stored);
    } else {
        // The stored record stays as it was, and the request is not repeated until the next
        // Update.
        VLOG_ERROR(log::Main) << "Quotes request error: " << ErrorDescription(reply, request->GetBody());
    }
    requests_.erase(found);
    reply->deleteLater();
}

std::optional<MarketInfo> QuotesManager::GetMarketInfo(const std::string& symbol) {
    utils::LockGuard lock(market_lock_);
    const auto found = markets_.find(symbol);
    if (found == markets_.end()) {
        return std::nullopt;
    }
    // Copied while the lock is held. The copy shares the JSON document, but a later Merge installs
    // a new document, so the caller's copy does not change.
    return *found->second;
}

}  // namespace velkor::core::quotes

#include "moc_QuotesManager.cpp"
