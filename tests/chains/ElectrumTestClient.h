#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QWebSocket;

namespace velkor::test {

// A minimal Electrum client for tests: one secure WebSocket that trusts only the given CA,
// JSON-RPC 2.0 requests answered in order of arrival, and a queue of the notifications the
// server pushed. Waits run a local event loop with a bound.
class ElectrumTestClient {
public:
    // Connects; throws std::runtime_error when the connection is not open within timeoutMs. With
    // `identify` false nothing is sent unasked, so a test can open with any request it likes.
    ElectrumTestClient(const QUrl& url, const QString& caFile, int timeoutMs = 15000, bool identify = true);
    ~ElectrumTestClient();

    struct Reply {
        bool answered = false;  // false: no answer within the time-out
        bool isError = false;
        int code = 0;
        QString message;
        QJsonValue result;
    };
    // Sends one request and waits for the reply with the same id. The first call of a connection
    // that is not "server.version" sends that first, as servers require.
    Reply Call(const QString& method, const QJsonArray& params = {}, int timeoutMs = 20000);
    // Like Call, but throws unless the reply is a result.
    QJsonValue Result(const QString& method, const QJsonArray& params = {});

    // Takes the first queued notification of the method, waiting for one up to timeoutMs.
    std::optional<QJsonArray> WaitNotification(const QString& method, int timeoutMs = 20000);
    // Waits until the server has closed the connection.
    bool WaitDisconnected(int timeoutMs = 10000);
    bool IsConnected() const;

private:
    void OnText(const QString& text);

    std::unique_ptr<QWebSocket> socket_;
    int nextId_ = 1;
    bool versioned_ = false;
    QList<QJsonObject> replies_;
    QList<QJsonObject> notifications_;
};

}  // namespace velkor::test
