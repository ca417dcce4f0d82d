#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace velkor::test {

// The reply of a local HTTP endpoint as it came.
struct HttpReply {
    long status = 0;
    QByteArray content_type;
    QByteArray body;
};

// Sends `body` of type `contentType` with `method` (POST, GET, ...) to a local HTTP endpoint.
// Blocks the calling thread. Throws std::runtime_error when no reply comes.
HttpReply SendHttp(const QString& url, const QByteArray& method, const QByteArray& body, const QByteArray& contentType,
                   int timeoutMs = 60000);

// Posts a body (JSON text) to a local HTTP endpoint and returns the reply's body as it came. Blocks
// the calling thread. Throws std::runtime_error when the request fails.
QByteArray PostBody(const QString& url, const QByteArray& body, int timeoutMs = 60000);

// Posts a JSON object to a local HTTP endpoint and returns the reply object. Blocks the calling
// thread (no event loop needed). Throws std::runtime_error when the request fails or the reply
// is no JSON object. Credentials may be given in the URL (http://user:pass@host:port).
QJsonObject PostJson(const QString& url, const QJsonObject& body, int timeoutMs = 60000);

// Calls a JSON-RPC 2.0 method; returns "result", throws with the reply's "error" message.
QJsonValue JsonRpcCall(const QString& url, const QString& method, const QJsonValue& params = QJsonArray(),
                       int timeoutMs = 60000);

}  // namespace velkor::test
