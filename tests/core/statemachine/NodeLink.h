#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <list>

namespace velkor::test {

// A TCP relay in front of monerod, through which the wallet and its wallet-rpc reach the node. It
// passes everything on as it is, except a transaction submitted to the node, which it can pass on
// with the node's answer held back, pass on and close the connection once the node has answered
// (the node took it, the sender learns only of a broken link), or not pass on at all and close the
// connection (the node cannot be reached for it). It injects faults of the link; every answer
// comes from the node.
class NodeLink {
public:
    enum class Submit { Pass, AnswerLate, AnswerLost, Cut };

    explicit NodeLink(quint16 node) : node_(node) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* client = server_.nextPendingConnection()) {
                Open(client);
            }
        });
    }

    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    void SetSubmit(Submit submit, int lateMs = 0) {
        submit_ = submit;
        late_ms_ = lateMs;
    }
    // Transactions submitted to the node through the link so far, passed on or not.
    int Submitted() const { return submitted_; }

private:
    struct Pair {
        QTcpSocket* client = nullptr;
        QTcpSocket* node = nullptr;
        QByteArray request;
        QByteArray toNode;
        qint64 holdUntilMs = 0;
        QByteArray held;
        bool loseAnswer = false;
    };

    void Open(QTcpSocket* client) {
        pairs_.emplace_back();
        Pair* pair = &pairs_.back();
        pair->client = client;
        pair->node = new QTcpSocket(client);
        QObject::connect(pair->node, &QTcpSocket::connected, client, [pair] {
            pair->node->write(pair->toNode);
            pair->toNode.clear();
        });
        QObject::connect(pair->node, &QTcpSocket::errorOccurred, client, [pair] {
            if (pair->held.isEmpty()) {
                pair->client->disconnectFromHost();
            }
        });
        QObject::connect(pair->node, &QTcpSocket::readyRead, client, [this, pair] { FromNode(*pair); });
        QObject::connect(client, &QTcpSocket::readyRead, client, [this, pair] { FromClient(*pair); });
        QObject::connect(client, &QTcpSocket::disconnected, client, [pair] { pair->node->abort(); });
        pair->node->connectToHost(QHostAddress::LocalHost, node_);
    }

    void ToNode(Pair& pair, const QByteArray& bytes) {
        if (pair.node->state() == QAbstractSocket::ConnectedState) {
            pair.node->write(bytes);
        } else {
            pair.toNode += bytes;
        }
    }

    // Passes on every whole request the client sent so far, as its submit mode says.
    void FromClient(Pair& pair) {
        pair.request += pair.client->readAll();
        for (;;) {
            const qsizetype headerEnd = pair.request.indexOf("\r\n\r\n");
            if (headerEnd < 0) {
                return;
            }
            qsizetype length = 0;
            for (const QByteArray& line : pair.request.left(headerEnd).split('\n')) {
                if (line.toLower().startsWith("content-length:")) {
                    length = line.mid(15).trimmed().toLongLong();
                }
            }
            const qsizetype size = headerEnd + 4 + length;
            if (pair.request.size() < size) {
                return;
            }
            const QByteArray request = pair.request.left(size);
            pair.request.remove(0, size);
            const QByteArray target = request.left(request.indexOf('\n'));
            const bool submission = target.contains("sendrawtransaction") || target.contains("send_raw_transaction");
            if (submission) {
                ++submitted_;
                if (submit_ == Submit::Cut) {
                    pair.client->abort();
                    return;
                }
                if (submit_ == Submit::AnswerLate) {
                    pair.holdUntilMs = QDateTime::currentMSecsSinceEpoch() + late_ms_;
                }
                pair.loseAnswer = submit_ == Submit::AnswerLost;
            }
            ToNode(pair, request);
        }
    }

    void FromNode(Pair& pair) {
        const QByteArray bytes = pair.node->readAll();
        if (pair.loseAnswer) {
            pair.client->abort();
            return;
        }
        const qint64 wait = pair.holdUntilMs - QDateTime::currentMSecsSinceEpoch();
        if (wait <= 0 && pair.held.isEmpty()) {
            pair.client->write(bytes);
            return;
        }
        if (pair.held.isEmpty()) {
            QTimer::singleShot(std::max<qint64>(wait, 0), pair.client, [&pair] {
                pair.client->write(pair.held);
                pair.held.clear();
                pair.holdUntilMs = 0;
                if (pair.node->state() != QAbstractSocket::ConnectedState) {
                    pair.client->disconnectFromHost();
                }
            });
        }
        pair.held += bytes;
    }

    quint16 node_;
    // Outlives the server, whose sockets may still signal while it goes.
    std::list<Pair> pairs_;
    QTcpServer server_;
    Submit submit_ = Submit::Pass;
    int late_ms_ = 0;
    int submitted_ = 0;
};

}  // namespace velkor::test
