#pragma once

// A small HTTPS server on 127.0.0.1 for tests that stand in for outside web APIs (exchange
// tickers, quote services), or a plain HTTP one for stand-ins of local services (a node's JSON-RPC
// front, a block explorer). It runs on a thread of its own, so code under test may block its own
// thread on a request, answers every request through the test's handler (on that thread, so the
// handler may block it in turn) and records what was asked.

#include "common/TestCertificates.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>
#include <mutex>
#include <thread>

class QEventLoop;

namespace velkor::test {

struct TestHttpRequest {
    QByteArray method;                       // "GET", "POST", ...
    QByteArray path;                         // path and query, as sent
    QMap<QByteArray, QByteArray> headers;    // names in lower case
    QByteArray body;                         // as long as its Content-Length says
};

struct TestHttpReply {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;  // besides Content-Length and Connection
    bool hang = false;                             // accept and read the request, never answer
    int delay_ms = 0;                              // answer this much later

    static TestHttpReply Of(int status, QByteArray body) {
        TestHttpReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
    static TestHttpReply Hang() {
        TestHttpReply reply;
        reply.hang = true;
        return reply;
    }
};

using TestHttpHandler = std::function<TestHttpReply(const TestHttpRequest&)>;

class LocalHttpsServer {
public:
    LocalHttpsServer(const TestCertificates& certificates, TestHttpHandler handler);
    // The same over plain HTTP.
    explicit LocalHttpsServer(TestHttpHandler handler);
    ~LocalHttpsServer();

    // Listens on a free port of 127.0.0.1; false when it cannot.
    bool Start();
    // "https://<host>:<port>" ("http://" without certificates); the certificate also names
    // "localhost".
    QString BaseUrl(const QString& host = QStringLiteral("127.0.0.1")) const;
    // Every request seen so far, in arrival order.
    QList<TestHttpRequest> Requests() const;
    // How many requests had exactly this path.
    int CountPath(const QByteArray& path) const;
    void ClearRequests();
    // The most connections that were open at the same time.
    int PeakConnections() const;

    class Worker;

private:
    void Run(const TestCertificates* certificates, TestHttpHandler handler);

    bool tls_ = true;
    std::thread thread_;
    QEventLoop* loop_ = nullptr;
    Worker* worker_ = nullptr;
    mutable std::mutex lock_;
    QList<TestHttpRequest> requests_;
    int open_connections_ = 0;
    int peak_connections_ = 0;
    quint16 port_ = 0;
    friend class Worker;
};

}  // namespace velkor::test
