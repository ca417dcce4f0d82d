/*
 * Turns the asynchronous messages of one secure WebSocket into blocking JSON-RPC calls for tests.
 * OnText splits incoming text into objects and queues them in replies_ or notifications_; the
 * waiting methods go through WaitUntil, whose event loop lets the socket deliver while they look
 * through those queues. There is no lock, so the client has to stay on one thread.
 */
#include "chains/ElectrumTestClient.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QWebSocket>

#include <functional>
#include <stdexcept>

namespace velkor::test {

namespace {

// Runs the event loop until done() holds or the time is up; returns done().
bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QEventLoop loop;
        // Wakes the loop every 20 ms so that done() is checked even when no event comes; exec() is
        // what lets the socket deliver meanwhile.
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

}  // namespace

ElectrumTestClient::ElectrumTestClient(const QUrl& url, const QString& caFile, int timeoutMs, bool identify)
    : socket_(std::make_unique<QWebSocket>()), versioned_(!identify) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the default CA list, so a server whose certificate does not chain to caFile fails
    // the handshake and the constructor throws.
    tls.setCaCertificates(QSslCertificate::fromPath(caFile));
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket_->setSslConfiguration(tls);
    QObject::connect(socket_.get(), &QWebSocket::textMessageReceived, socket_.get(),
                     [this](const QString& text) { OnText(text); });
    socket_->open(url);
    if (!WaitUntil([this] { return IsConnected(); }, timeoutMs)) {
        throw std::runtime_error("cannot connect to " + url.toString().toStdString() + ": " +
                                 socket_->errorString().toStdString());
    }
}

ElectrumTestClient::~ElectrumTestClient() {
    socket_->abort();
}

bool ElectrumTestClient::IsConnected() const {
    return socket_->state() == QAbstractSocket::ConnectedState;
}

void ElectrumTestClient::OnText(const QString& text) {
    // One frame may carry several messages, one per line; a part that is not a JSON object is
    // dropped.
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8());
        if (!doc.isObject()) {
            continue;
        }
        const QJsonObject o = doc.object();
        (o.contains("method") && !o.contains("id") ? notifications_ : replies_).append(o);
    }
}

ElectrumTestClient::Reply ElectrumTestClient::Call(const QString& method, const QJsonArray& params, int timeoutMs) {
    // Servers close a session whose first request is anything else.
    if (!versioned_) {
        // Stays set even if the handshake fails: the failed reply is returned in place of the
        // caller's, and the next call goes out without a new handshake.
        versioned_ = true;
        if (method != QLatin1String("server.version")) {
            // The handshake has its own timeoutMs, so a first call can take twice that time.
            const Reply version = Call(QStringLiteral("server.version"), {"velkor-test", "1.4"}, timeoutMs);
            if (!version.answered || version.isError) {
                return version;
            }
        }
    }
    // Ids are not reused, so an answer that comes after its time-out stays queued and cannot be
    // taken for a later call's.
    const QString id = QString::number(nextId_++);
    const QJsonObject request{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}, {"id", id}};
    socket_->sendTextMessage(QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)) + "\n");
    Reply reply;
    auto find = [&] {
        for (qsizetype i = 0; i < replies_.size(); ++i) {
            if (replies_[i].value("id").toString() == id) {
                const QJsonObject o = replies_.takeAt(i);
                reply.answered = true;
                // An "error" of null is not an object and so counts as a result.
                if (o.value("error").isObject()) {
                    reply.isError = true;
                    reply.code = o.value("error").toObject().value("code").toInt();
                    reply.message = o.value("error").toObject().value("message").toString();
                } else {
                    reply.result = o.value("result");
                }
                return true;
            }
        }
        return false;
    };
    // The outcome is read from reply.answered, not from the return value: find takes the entry out
    // when it matches, so a further look finds nothing.
    WaitUntil(find, timeoutMs);
    return reply;
}

QJsonValue ElectrumTestClient::Result(const QString& method, const QJsonArray& params) {
    const Reply r = Call(method, params);
    if (!r.answered) {
        throw std::runtime_error(method.toStdString() + ": no answer");
    }
    if (r.isError) {
        throw std::runtime_error(method.toStdString() + ": " + r.message.toStdString());
    }
    return r.result;
}

std::optional<QJsonArray> ElectrumTestClient::WaitNotification(const QString& method, int timeoutMs) {
    std::optional<QJsonArray> found;
    WaitUntil(
        [&] {
            for (qsizetype i = 0; i < notifications_.size(); ++i) {
                if (notifications_[i].value("method").toString() == method) {
                    found = notifications_.takeAt(i).value("params").toArray();
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool ElectrumTestClient::WaitDisconnected(int timeoutMs) {
    // A closing handshake still under way does not count as disconnected.
    return WaitUntil([this] { return socket_->state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
}

}  // namespace velkor::test
