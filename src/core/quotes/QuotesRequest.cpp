/*
 * Sends one GET with the TLS settings, time-out, cookies and network manager taken from the
 * manager, and turns the JSON answer into a record. The subclass supplies the two varying steps:
 * the URL before sending, and the reading of the JSON afterwards. The kind travels with the
 * request as an attribute, set beside the URL and read back from the reply.
 */
#include "core/quotes/QuotesRequest.h"

#include "app/utils/Log.h"
#include "core/quotes/QuotesManager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVariant>

#include <nlohmann/json.hpp>

namespace velkor::core::quotes {

QuotesRequest::QuotesRequest(QuotesManager* manager, int kind, std::string symbol)
    : manager_(manager), kind_(kind), symbol_(std::move(symbol)) {}

QNetworkReply* QuotesRequest::Send() {
    QNetworkRequest request;
    request.setSslConfiguration(manager_->MakeTlsConfiguration());
    request.setTransferTimeout(manager_->GetRequestTimeoutMs());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Must run before the cookie test below, which compares the host and port of the URL set here.
    SetRequestParams(request);
    // The finance session's cookies are its credentials: they go to the finance API only, never
    // to another service's host.
    const QUrl financeApi(manager_->GetEndpoints().finance_api_url);
    // port(443) fills in 443 when a URL names no port, so an address with ":443" and one without
    // it count as the same.
    if (!manager_->GetCookies().isEmpty() && request.url().host() == financeApi.host() &&
        request.url().port(443) == financeApi.port(443)) {
        request.setHeader(QNetworkRequest::CookieHeader, QVariant::fromValue(manager_->GetCookies()));
    }
    return manager_->GetNetworkAccessManager()->get(request);
}

void QuotesRequest::HandleReply(QNetworkReply* reply, MarketInfo& out) {
    body_ = reply->readAll();
    // Cleared first, so that an early return cannot leave the result of an earlier reply standing.
    ok_ = false;
    // The last argument turns parse exceptions off: a malformed or empty body gives a discarded
    // value, caught by the next test.
    const nlohmann::json document = nlohmann::json::parse(body_.constBegin(), body_.constEnd(), nullptr, false);
    if (document.is_discarded() || document.is_null()) {
        return;
    }
    // A request that never went through SetUrl has no such attribute and yields 0, which matches
    // no QuotesRequestKind.
    const int kind = reply->request().attribute(QNetworkRequest::User).toInt();
    ok_ = ParseReply(kind, document, out);
}

void QuotesRequest::SetUrl(QNetworkRequest& request, const QUrl& url) const {
    request.setUrl(url);
    request.setAttribute(QNetworkRequest::User, kind_);
    VLOG_VERBOSE(log::Main) << "Quotes request set URL: " << url.toString().toStdString();
}

}  // namespace velkor::core::quotes
