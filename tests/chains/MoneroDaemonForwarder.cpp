/*
 * Relays HTTP requests to the upstream daemon through one handler, Answer, which records the call,
 * asks the rule about broadcasts, forwards the request and then returns or drops the reply. The
 * rule, the count and the call list are shared between that handler and the test's own calls, so
 * each access holds the mutex.
 */
#include "chains/MoneroDaemonForwarder.h"

#include "chains/HttpJson.h"

#include <QJsonDocument>

namespace velkor::test {

MoneroDaemonForwarder::MoneroDaemonForwarder(QString upstream)
    : upstream_(std::move(upstream)),
      server_(std::make_unique<LoopbackHttpServer>(
          [this](const LoopbackHttpServer::Request& request) { return Answer(request); })) {}

MoneroDaemonForwarder::~MoneroDaemonForwarder() = default;

QString MoneroDaemonForwarder::Url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_->Port());
}

void MoneroDaemonForwarder::SetRule(Rule rule) {
    std::lock_guard<std::mutex> lock(mutex_);
    rule_ = std::move(rule);
}

int MoneroDaemonForwarder::Lost() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lost_;
}

std::vector<QString> MoneroDaemonForwarder::Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

LoopbackHttpServer::Reply MoneroDaemonForwarder::Answer(const LoopbackHttpServer::Request& request) {
    {
        QString call = QString::fromUtf8(request.path);
        // A body that is not a JSON object with a string method is recorded as an empty string.
        if (request.path == "/json_rpc") {
            call = QJsonDocument::fromJson(request.body).object().value("method").toString();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }
    Verdict verdict = Verdict::Pass;
    if (request.path == "/sendrawtransaction" || request.path == "/send_raw_transaction") {
        // The rule runs on a copy, outside the lock, so it may itself call Lost, Calls or SetRule
        // without deadlocking.
        Rule rule;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            rule = rule_;
        }
        if (rule) {
            verdict = rule(QJsonDocument::fromJson(request.body).object());
        }
    }
    // The wallet-rpc waits up to minutes for a daemon that mines or scans.
    const HttpReply reply = SendHttp(upstream_ + QString::fromUtf8(request.path), request.method, request.body,
                                     request.content_type.isEmpty() ? "application/json" : request.content_type,
                                     300000);
    // Checked only after the send, so the daemon has already had the broadcast; counting before
    // the throw means Lost includes it once the connection closes.
    if (verdict == Verdict::Lose) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++lost_;
        }
        throw LoopbackHttpServer::NoAnswer();
    }
    return {static_cast<int>(reply.status),
            reply.content_type.isEmpty() ? QByteArray("application/json") : reply.content_type, reply.body};
}

}  // namespace velkor::test
