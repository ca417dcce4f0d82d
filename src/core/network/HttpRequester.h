#pragma once

// HTTP GETs for code on worker threads: Get blocks in a local event loop until the reply ends, for
// a plain sequential style; Send starts a request and answers through a callback, so one thread
// can have many requests in flight. A requester uses the network manager it is given, or owns one
// made on the constructing thread; either way it is used only on the thread of that manager. A
// long-lived worker that hands its own manager to each requester keeps one manager (and its
// connection thread) for all of its requests.

#include "core/network/IHttpRequester.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>

#include <functional>
#include <memory>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace velkor::core::network {

class HttpRequester : public QObject, public IHttpRequester {
public:
    // `baseUrl` is scheme, host and any fixed prefix; a `port` above 0 replaces the URL's own.
    HttpRequester(std::string baseUrl, int port, QObject* parent = nullptr);
    // The same with the calling thread's `network` (not owned; a null one: a manager of its own).
    HttpRequester(std::string baseUrl, int port, QNetworkAccessManager* network);
    ~HttpRequester() override;

    // Certificate authorities trusted besides the system's, for servers with a private CA.
    void SetCaCertificates(const QList<QSslCertificate>& certificates);

    // With an empty `headers` a browser User-Agent and "application/json" are sent; a `timeoutMs`
    // of 0 or less waits however long the reply takes.
    HttpResult Get(const std::string& path, const Headers& headers, int timeoutMs) override;

    // Starts the same GET and returns at once; `done` runs on this thread's event loop when the
    // reply ends. The reply is a child of the network manager, so the manager's owner can give up
    // every request in flight by aborting its replies (they end as Cancelled); it deletes itself
    // after `done`. The requester may go before the reply ends unless it owns the manager.
    QNetworkReply* Send(const std::string& path, const Headers& headers, int timeoutMs,
                        std::function<void(HttpResult)> done);

private:
    std::string base_url_;
    int port_;
    std::unique_ptr<QNetworkAccessManager> owned_network_;
    QNetworkAccessManager* network_;
    QList<QSslCertificate> ca_certificates_;
};

}  // namespace velkor::core::network
