#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <list>
#include <optional>

namespace velkor::test {

// A TCP relay in front of a node's HTTP interface (monerod, or geth's JSON-RPC), through which the
// wallet reaches the node; it listens on 127.0.0.1 only. It passes everything on as it is, except a
// transaction submitted to the node (monerod's submission path, or geth's eth_sendRawTransaction),
// which it can pass on with the node's answer held back, pass on and close the connection once the
// node has answered (the node took it, the sender learns only of a broken link), pass on and answer
// the sender with a JSON-RPC error in place of the node's answer (the node took it, the sender is
// told it failed), or not pass on at all and close the connection (the node cannot be reached for
// it). It injects faults of the link; every other answer comes from the node. It can also refuse
// a wallet's fetches of blocks from monerod for a while, so that the wallet cannot catch up with
// the node meanwhile.
class NodeLink {
public:
    enum class Submit { Pass, AnswerLate, AnswerLost, AnswerError, Cut };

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
    // Until released, a fetch of blocks has its connection closed at once: the wallet's refresh
    // fails fast and leaves the wallet answering every other call, however long it takes to open.
    // (Answers held back instead would hold the wallet's other calls behind its refresh.)
    void RefuseBlocks() { refuse_blocks_ = true; }
    void ReleaseBlocks() { refuse_blocks_ = false; }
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
        // The JSON-RPC id of a submission whose answer is replaced by an error; the node's answer
        // is gathered in `held` until it is whole, then dropped.
        std::optional<QJsonValue> errorFor;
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
            const QByteArray body = request.mid(headerEnd + 4);
            const bool submission = target.contains("sendrawtransaction") || target.contains("send_raw_transaction") ||
                                    body.contains("\"eth_sendRawTransaction\"");
            const bool blocks = target.contains("getblocks") || target.contains("get_blocks") ||
                                target.contains("gethashes") || target.contains("get_hashes");
            if (blocks && refuse_blocks_) {
                pair.client->abort();
                return;
            }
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
                if (submit_ == Submit::AnswerError) {
                    pair.errorFor = QJsonDocument::fromJson(body).object().value("id");
                }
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
        if (pair.errorFor) {
            pair.held += bytes;
            if (!IsWholeAnswer(pair.held)) {
                return;
            }
            const QByteArray error =
                QJsonDocument(QJsonObject{{"jsonrpc", "2.0"},
                                          {"id", *pair.errorFor},
                                          {"error", QJsonObject{{"code", -32000}, {"message", "upstream request timeout"}}}})
                    .toJson(QJsonDocument::Compact);
            pair.client->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                               QByteArray::number(error.size()) + "\r\n\r\n" + error);
            pair.held.clear();
            pair.errorFor.reset();
            return;
        }
        const qint64 wait = pair.holdUntilMs - QDateTime::currentMSecsSinceEpoch();
        if (wait <= 0 && pair.held.isEmpty()) {
            pair.client->write(bytes);
            return;
        }
        if (pair.held.isEmpty()) {
            QTimer::singleShot(std::chrono::milliseconds(std::max<qint64>(wait, 0)), pair.client,
                               [this, &pair] { Flush(pair); });
        }
        pair.held += bytes;
    }

    void Flush(Pair& pair) {
        pair.client->write(pair.held);
        pair.held.clear();
        pair.holdUntilMs = 0;
        if (pair.node->state() != QAbstractSocket::ConnectedState) {
            pair.client->disconnectFromHost();
        }
    }

    // Whether the bytes hold an HTTP answer's head and as much body as it announces.
    static bool IsWholeAnswer(const QByteArray& bytes) {
        const qsizetype headerEnd = bytes.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            return false;
        }
        for (const QByteArray& line : bytes.left(headerEnd).split('\n')) {
            const QByteArray lower = line.toLower();
            if (lower.startsWith("content-length:")) {
                return bytes.size() >= headerEnd + 4 + line.mid(15).trimmed().toLongLong();
            }
            if (lower.startsWith("transfer-encoding:") && lower.contains("chunked")) {
                return bytes.endsWith("\r\n0\r\n\r\n");
            }
        }
        // Without a length the answer ends with the connection.
        return false;
    }

    quint16 node_;
    // Outlives the server, whose sockets may still signal while it goes.
    std::list<Pair> pairs_;
    QTcpServer server_;
    Submit submit_ = Submit::Pass;
    int late_ms_ = 0;
    int submitted_ = 0;
    bool refuse_blocks_ = false;
};

}  // namespace velkor::test
