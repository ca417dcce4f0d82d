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

constexpr int kAbortPollMs = 100;

constexpr const char* kUserAgent =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36";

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

HttpRequester::~HttpRequester() = default;

void HttpRequester::SetCaCertificates(const QList<QSslCertificate>& certificates) {
    ca_certificates_ = certificates;
}

HttpResult HttpRequester::Get(const std::string& path, const Headers& headers, int timeoutMs) {
    QUrl url(QString::fromStdString(base_url_ + path), QUrl::TolerantMode);
    if (port_ > 0) {
        url.setPort(port_);
    }
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2);
    if (!ca_certificates_.isEmpty()) {
        tls.addCaCertificates(ca_certificates_);
    }
    request.setSslConfiguration(tls);
    for (const auto& [name, value] : headers) {
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    if (headers.empty()) {
        request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kUserAgent));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    }

    QNetworkReply* reply = network_->get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    if (timeoutMs > 0) {
        QObject::connect(&timer, &QTimer::timeout, reply, &QNetworkReply::abort);
        timer.start(timeoutMs);
    }
    QTimer abortPoll;
    if (abort_ != nullptr) {
        QObject::connect(&abortPoll, &QTimer::timeout, reply, [this, reply] {
            if (abort_->load()) {
                reply->abort();
            }
        });
        abortPoll.start(kAbortPollMs);
    }
    if (!reply->isFinished()) {
        loop.exec();
    }
    abortPoll.stop();
    const bool timedOut = timeoutMs > 0 && !timer.isActive();
    timer.stop();

    HttpResult result;
    result.error = ToHttpError(reply->error());
    for (const auto& [name, value] : reply->rawHeaderPairs()) {
        result.headers.emplace(name.toStdString(), value.toStdString());
    }
    HttpResponse& response = *result.response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString();
    response.location = reply->url().toString().toStdString();
    if (timedOut) {
        result.error = HttpError::TimedOut;
    } else if (reply->isFinished()) {
        response.body = reply->readAll().toStdString();
    }
    if (result.error != HttpError::Completed) {
        VLOG_ERROR(log::Main) << "Error: " << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error())
                              << ", " << reply->errorString().toStdString() << ", HTTP status code - "
                              << response.status << ", " << response.body;
    }
    reply->deleteLater();
    return result;
}

}  // namespace velkor::core::network
