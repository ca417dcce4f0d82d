#pragma once

// One blocking HTTP GET at a time, for code on worker threads that wants a document in a plain
// sequential style: the calling thread runs a local event loop until the reply ends. A requester
// uses the network manager it is given, or owns one made on the constructing thread; either way
// it is used only on the thread of that manager. A long-lived worker that hands its own manager
// to each requester keeps one manager (and its connection thread) for all of its requests.

#include "core/network/IHttpRequester.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>

#include <atomic>
#include <memory>
#include <string>

class QNetworkAccessManager;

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

    // A flag the owner sets to give up a request in flight (checked ten times a second); the
    // request then ends as cancelled. Null: none.
    void SetAbortFlag(const std::atomic<bool>* abort) { abort_ = abort; }

    // With an empty `headers` a browser User-Agent and "application/json" are sent; a `timeoutMs`
    // of 0 or less waits however long the reply takes.
    HttpResult Get(const std::string& path, const Headers& headers, int timeoutMs) override;

private:
    std::string base_url_;
    int port_;
    std::unique_ptr<QNetworkAccessManager> owned_network_;
    QNetworkAccessManager* network_;
    QList<QSslCertificate> ca_certificates_;
    const std::atomic<bool>* abort_ = nullptr;
};

}  // namespace velkor::core::network
