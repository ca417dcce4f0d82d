#pragma once

#include "chains/LoopbackHttpServer.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace velkor::test {

// A stand-in on 127.0.0.1 in front of monerod, for the monero-wallet-rpc a Wallet starts (the
// Monero server entry's "nodes"): it passes every request of the daemon's RPC, JSON or binary, to
// the daemon as it is and answers with the daemon's reply, except the transaction broadcasts
// (/sendrawtransaction) its rule loses. A lost broadcast goes to the daemon, and the wallet-rpc
// gets no answer (the connection closes), as when the daemon's answer is lost on the way. Every
// operation throws std::runtime_error on failure.
class MoneroDaemonForwarder {
public:
    enum class Verdict { Pass, Lose };
    // Sees each broadcast's JSON body ("tx_as_hex", ...).
    using Rule = std::function<Verdict(const QJsonObject& broadcast)>;

    // Forwards to the daemon's RPC root `upstream` (http://127.0.0.1:PORT).
    explicit MoneroDaemonForwarder(QString upstream);
    ~MoneroDaemonForwarder();

    // The stand-in's RPC root, for the wallet's "nodes".
    QString Url() const;
    // What becomes of each broadcast from now on; without a rule every one passes.
    void SetRule(Rule rule);
    // The broadcasts lost so far.
    int Lost() const;
    // Each request so far, in order: the JSON-RPC method of a "/json_rpc" call, else the path.
    std::vector<QString> Calls() const;

private:
    LoopbackHttpServer::Reply Answer(const LoopbackHttpServer::Request& request);

    QString upstream_;
    mutable std::mutex mutex_;
    Rule rule_;
    int lost_ = 0;
    std::vector<QString> calls_;
    // Last, so that its connections end before the members they use.
    std::unique_ptr<LoopbackHttpServer> server_;
};

}  // namespace velkor::test
