/*
 * Builds GET requests on a Qt network manager and turns each finished reply into an HttpResult.
 * Send does the work: it composes the URL, TLS settings and headers, starts the request, and
 * leaves a completion handler that maps the error, copies the answer and calls back. Get is Send
 * plus a local event loop that the callback ends. The handler holds the reply and shared flags but
 * not the requester, so it needs nothing from this object when it runs.
 */
#include "core/network/HttpRequester.h"

#include "app/utils/Log.h"

#include <QEventLoop>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

namespace velkor::core::network {

namespace {

constexpr const char* kUserAgent =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36";

// Groups Qt's numeric error codes by range: 1 to 11 are connection-level, 101 to 105 and 199
// concern the proxy, and 201 upwards concern content, protocol or server. An HTTP 404 arrives as
// 203 and so maps to Completed, while 99 matches no case or range and becomes OtherFailure.
HttpError ToHttpError(QNetworkReply::NetworkError error) {
    const int code = int(error);
    switch (code) {
        case 0:
            return HttpError::Completed;
        case 1:
        case 2:
        case 3:
        case 7:
        case 8:
        case 9:
        case 11:
            return HttpError::ConnectionFailed;
        case 4:
            return HttpError::TimedOut;
        case 5:
            return HttpError::Cancelled;
        case 6:
            return HttpError::TlsHandshakeFailed;
        case 10:
            return HttpError::TooManyRedirects;
        default:
            break;
    }
    if ((code >= 101 && code <= 105) || code == 199) {
        return HttpError::ProxyFailure;
    }
    // Content, protocol and server errors: the exchange completed and the status tells the rest.
    return code >= 201 ? HttpError::Completed : HttpError::OtherFailure;
}

}  // namespace

// The owned manager is initialized before `network_` reads it, which follows from the declaration
// order in the class; keep the two members in that order.
HttpRequester::HttpRequester(std::string baseUrl, int port, QObject* parent)
    : QObject(parent),
      base_url_(std::move(baseUrl)),
      port_(port),
      owned_network_(std::make_unique<QNetworkAccessManager>()),
      network_(owned_network_.get()) {}

HttpRequester::HttpRequester(std::string baseUrl, int port, QNetworkAccessManager* network)
    : base_url_(std::move(baseUrl)),
      port_(port),
      owned_network_(network == nullptr ? std::make_unique<QNetworkAccessManager>() : nullptr),
      network_(network == nullptr ? owned_network_.get() : network) {}

// Defined here, where QNetworkAccessManager is a complete type; the header only forward-declares
// it, and the owning pointer can't delete an incomplete type.
HttpRequester::~HttpRequester() = default;

// Applies to requests sent afterwards, since Send copies the list into each request's TLS
// settings.
void HttpRequester::SetCaCertificates(const QList<QSslCertificate>& certificates) {
    ca_certificates_ = certificates;
}

HttpResult HttpRequester::Get(const std::string& path, const Headers& headers, int timeoutMs) {
    HttpResult result;
    bool ended = false;
    QEventLoop loop;
    Send(path, headers, timeoutMs, [&](HttpResult answer) {
        result = std::move(answer);
        ended = true;
        loop.quit();
    });
    // quit() has no effect on a loop that isn't running yet, so an answer that had already come
    // must skip exec() or the wait would not end.
    if (!ended) {
        loop.exec();
    }
    return result;
}

QNetworkReply* HttpRequester::Send(const std::string& path, const Headers& headers, int timeoutMs,
                                   std::function<void(HttpResult)> done) {
    // The two parts are joined as they stand, so the slash between them has to come from one of
    // them.
    QUrl url(QString::fromStdString(base_url_ + path), QUrl::TolerantMode);
    if (port_ > 0) {
        url.setPort(port_);
    }
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2);
    if (!ca_certificates_.isEmpty()) {
        // Adds to the default authorities instead of replacing them.
        tls.addCaCertificates(ca_certificates_);
    }
    request.setSslConfiguration(tls);
    for (const auto& [name, value] : headers) {
        // Setting a name again overrides its earlier value, so of several equal names in `headers`
        // only the last is sent.
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    // The defaults come as a pair: a caller that passes even one header of its own gets neither
    // and must supply both if it needs them.
    if (headers.empty()) {
        request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kUserAgent));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    }

    QNetworkReply* reply = network_->get(request);
    // Set here rather than left to the manager, so the owner's abort of the manager's replies
    // reaches every request this requester started.
    reply->setParent(network_);
    // The time limit is a timer of the reply's own, armed only while the request is in flight:
    // nothing wakes the thread between requests.
    auto timedOut = std::make_shared<bool>(false);
    if (timeoutMs > 0) {
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        // abort() emits finished before it returns, so the handler runs inside that call and the
        // flag must be set first. Without it the time-out would be reported as Cancelled, the
        // outcome of any other abort.
        QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
            *timedOut = true;
            reply->abort();
        });
        timer->start(timeoutMs);
    }
    // Shared rather than captured by value, because the handler is copied into both the signal
    // connection and the zero timer below; with separate flags `done` could run twice.
    auto answered = std::make_shared<bool>(false);
    const auto finish = [reply, timedOut, answered, done = std::move(done)] {
        if (*answered) {
            return;
        }
        *answered = true;
        HttpResult result;
        result.error = ToHttpError(reply->error());
        for (const auto& [name, value] : reply->rawHeaderPairs()) {
            result.headers.emplace(name.toStdString(), value.toStdString());
        }
        HttpResponse& response = *result.response;
        // A missing status attribute converts to 0, which marks a reply that got no HTTP answer.
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
        response.location = reply->url().toString().toStdString();
        if (*timedOut) {
            result.error = HttpError::TimedOut;
        } else {
            response.body = reply->readAll().toStdString();
        }
        if (result.error != HttpError::Completed) {
            VLOG_ERROR(log::Main) << "Error: "
                                  << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error())
                                  << ", " << reply->errorString().toStdString() << ", HTTP status code - "
                                  << response.status << ", " << response.body;
        }
        // Only schedules the deletion, so the reply is still valid while `done` runs; the pointer
        // Send returned must not be used after that.
        reply->deleteLater();
        if (done) {
            done(std::move(result));
        }
    };
    QObject::connect(reply, &QNetworkReply::finished, reply, finish);
    if (reply->isFinished()) {
        // A reply can end before it is returned (a refused URL) with its signal already gone;
        // it is answered from the event loop all the same, so the caller has the reply first.
        QTimer::singleShot(0, reply, finish);
    }
    return reply;
}

}  // namespace velkor::core::network
