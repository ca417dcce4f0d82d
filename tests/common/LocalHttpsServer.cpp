/*
 * Runs a small HTTP/1.1 server on a thread of its own, while the test drives it from another
 * thread. Run starts the thread and creates the Worker there; Start and the destructor then reach
 * that Worker through blocking queued calls. The Worker accepts connections, gathers bytes until a
 * request is complete, records it, asks the handler for a reply and writes it. Request and
 * connection records are shared by both threads under lock_. The port is known only after Start,
 * so BaseUrl is useful from then on.
 */
#include "common/LocalHttpsServer.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QMetaObject>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <future>

namespace velkor::test {

// Its sockets, server and buffers_ are touched only on the server thread, so they need no lock;
// what the test reads goes into the owner's fields under lock_.
class LocalHttpsServer::Worker : public QObject {
public:
    // Over TLS with `certificates`, plain without.
    Worker(LocalHttpsServer& owner, const TestCertificates* certificates, TestHttpHandler handler)
        : owner_(owner), handler_(std::move(handler)) {
        if (certificates != nullptr) {
            certificates_ = *certificates;
        }
    }

    // Port 0 lets the system pick a free port, and the picked one is returned. A result of 0 means
    // that listening failed.
    quint16 Listen() {
        if (owner_.tls_) {
            auto* tlsServer = new QSslServer(this);
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setLocalCertificate(certificates_.server);
            tls.setPrivateKey(certificates_.server_key);
            tls.setPeerVerifyMode(QSslSocket::VerifyNone);
            tlsServer->setSslConfiguration(tls);
            server_ = tlsServer;
        } else {
            server_ = new QTcpServer(this);
        }
        // QSslServer gives this signal after the TLS handshake, so Accept gets sockets that are
        // ready for plain reads and writes in both modes.
        QObject::connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] { Accept(); });
        if (!server_->listen(QHostAddress::LocalHost, 0)) {
            return 0;
        }
        return server_->serverPort();
    }

    // Must run on the server thread. Also works when Listen was never called, since server_ is
    // then null.
    void Close() {
        if (server_) {
            server_->close();
        }
        for (QTcpSocket* socket : findChildren<QTcpSocket*>()) {
            // abort emits disconnected at once, so the handler set in Accept lowers the open count
            // and schedules the deletion.
            socket->abort();
        }
        delete server_;
        server_ = nullptr;
    }

private:
    void Accept() {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (server_->hasPendingConnections()) {
            QTcpSocket* socket = server_->nextPendingConnection();
            if (socket == nullptr) {
                continue;
            }
            socket->setParent(this);
            {
                std::lock_guard guard(owner_.lock_);
                // The count rises before the comparison: with 2 open and a peak of 2, a third
                // connection makes both 3.
                owner_.peak_connections_ = std::max(owner_.peak_connections_, ++owner_.open_connections_);
            }
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                {
                    std::lock_guard guard(owner_.lock_);
                    --owner_.open_connections_;
                }
                // The socket is still emitting its signal here, so it cannot be deleted directly.
                socket->deleteLater();
            });
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
            // Bytes that came before readyRead was connected raise no new signal; without this
            // read a short request could wait forever.
            if (socket->bytesAvailable() > 0) {
                Read(socket);
            }
        }
    }

    // Runs for each arrival and returns early until the whole request is in the socket's buffer,
    // so a request split over many packets is handled once.
    void Read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        TestHttpRequest request;
        // "GET /a?x=1 HTTP/1.1" gives the method "GET" and the path "/a?x=1"; a missing part
        // becomes empty, as value() never reads out of range.
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            // Lines without a colon, or with nothing before it, are skipped. A repeated header
            // keeps its last value.
            if (colon > 0) {
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
        }
        // The body follows the head; it may come in later reads.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        // With end at 60 and a length of 10, 60 + 4 + 10 = 74 bytes must be there; the 4 is the
        // blank line's "\r\n\r\n".
        if (buffer.size() < end + 4 + length) {
            return;
        }
        request.body = buffer.mid(end + 4, length);
        // The body was copied out above. `buffer` refers to the removed entry and must not be used
        // below.
        buffers_.remove(socket);
        {
            // Recorded before the handler runs, so unanswered requests count too. The lock is
            // released first, so the handler may itself call Requests or CountPath.
            std::lock_guard guard(owner_.lock_);
            owner_.requests_.append(request);
        }
        const TestHttpReply reply = handler_(request);
        if (reply.hang) {
            return;
        }
        // Captures by value, because with a delay it runs after Read has returned.
        auto answer = [socket, reply] {
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " " +
                              (reply.status == 200 ? "OK" : "Error") + "\r\n";
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
            head += "Connection: close\r\n";
            for (const auto& [name, value] : reply.headers) {
                head += name + ": " + value + "\r\n";
            }
            socket->write(head + "\r\n" + reply.body);
            // Closes only after the written bytes have been sent.
            socket->disconnectFromHost();
        };
        if (reply.delay_ms > 0) {
            // The timer leaves the server thread free for other connections. With the socket as
            // its context, it does not fire once the socket is gone.
            QTimer::singleShot(reply.delay_ms, socket, answer);
        } else {
            answer();
        }
    }

    LocalHttpsServer& owner_;
    TestCertificates certificates_;
    TestHttpHandler handler_;
    QTcpServer* server_ = nullptr;
    QMap<QTcpSocket*, QByteArray> buffers_;
};

// A joinable thread, not a QThread: Qt's threads are detached, so QThread::wait may return before
// the thread has freed its TLS library state (OpenSSL's per-thread random generators), and a test
// that ends right after would exit with that state never freed.
LocalHttpsServer::LocalHttpsServer(const TestCertificates& certificates, TestHttpHandler handler) {
    Run(&certificates, std::move(handler));
}

LocalHttpsServer::LocalHttpsServer(TestHttpHandler handler) : tls_(false) {
    Run(nullptr, std::move(handler));
}

void LocalHttpsServer::Run(const TestCertificates* certificates, TestHttpHandler handler) {
    std::promise<void> ready;
    thread_ = std::thread([this, &ready, certificates, &handler] {
        QEventLoop loop;
        loop_ = &loop;
        // Created inside the thread so that the Worker belongs to it and queued calls run in this
        // loop.
        worker_ = new Worker(*this, certificates, std::move(handler));
        ready.set_value();
        loop.exec();
        delete worker_;
        worker_ = nullptr;
    });
    // The thread uses `ready` and `handler` from this stack frame, and callers need worker_ set,
    // so Run must not return earlier.
    ready.get_future().wait();
}

LocalHttpsServer::~LocalHttpsServer() {
    // Sockets must be closed on their own thread. The blocking call would deadlock if the server
    // were destroyed from its handler.
    QMetaObject::invokeMethod(
        worker_,
        [this] {
            worker_->Close();
            loop_->quit();
        },
        Qt::BlockingQueuedConnection);
    thread_.join();
}

bool LocalHttpsServer::Start() {
    // The caller is blocked while the server thread writes port_, so the field needs no lock.
    QMetaObject::invokeMethod(worker_, [this] { port_ = worker_->Listen(); }, Qt::BlockingQueuedConnection);
    return port_ != 0;
}

QString LocalHttpsServer::BaseUrl(const QString& host) const {
    return QStringLiteral("%1://%2:%3").arg(tls_ ? "https" : "http", host).arg(port_);
}

QList<TestHttpRequest> LocalHttpsServer::Requests() const {
    std::lock_guard guard(lock_);
    return requests_;
}

int LocalHttpsServer::CountPath(const QByteArray& path) const {
    std::lock_guard guard(lock_);
    int count = 0;
    for (const TestHttpRequest& request : requests_) {
        // The query is part of the path: "/a?x=1" does not count for "/a".
        count += request.path == path ? 1 : 0;
    }
    return count;
}

// Leaves the connection peak as it is.
void LocalHttpsServer::ClearRequests() {
    std::lock_guard guard(lock_);
    requests_.clear();
}

int LocalHttpsServer::PeakConnections() const {
    std::lock_guard guard(lock_);
    return peak_connections_;
}

}  // namespace velkor::test
