#pragma once

#include "chains/LoopbackHttpServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace velkor::test {

// A local HTTP JSON-RPC stand-in in front of an Ethereum node, for one wallet: it passes every
// request (single or batch) to the node as it is and answers with the node's reply, except the
// raw transactions its rule drops, holds or loses. A dropped or held transaction is answered as
// the node answers a transaction it took into its pool (with its hash): a dropped one is
// forgotten, as a node that lost it; a held one stays in the stand-in's pool, is shown as pending
// to eth_getTransactionByHash, and goes to the node only when released. A lost one goes to the
// node, and the wallet gets no answer (the connection closes), as when the node's answer is lost
// on the way. A refused one never reaches the node and is answered with the error a node gives a
// transaction it does not take, so the wallet knows it was not sent. Listens on 127.0.0.1 only.
// Every operation throws std::runtime_error on failure.
class EthRpcForwarder {
public:
    // A raw transaction the wallet sent, decoded (a legacy one, the only kind the wallets send).
    struct RawTransaction {
        QString raw;    // 0x-prefixed hex, as sent
        QString hash;   // 0x-prefixed
        QString from;   // 0x-prefixed, lower case; empty when the signature gives no sender
        QString to;     // 0x-prefixed, lower case; empty for a contract creation
        QByteArray data;
        QJsonObject pending;  // the node's eth_getTransactionByHash answer for it while pending
    };
    enum class Verdict { Pass, Drop, Hold, Lose, Refuse };
    using Rule = std::function<Verdict(const RawTransaction&)>;

    // Forwards to the node at `upstream` (an http:// URL).
    explicit EthRpcForwarder(QString upstream);
    ~EthRpcForwarder();

    // The stand-in's URL, for the wallet's server entry.
    QString Url() const;
    // What becomes of each raw transaction from now on; without a rule every one passes. A
    // transaction that cannot be decoded always passes.
    void SetRule(Rule rule);
    // The method of every request the wallet sent (each member of a batch), in the order they came.
    std::vector<QString> Methods() const;
    // The hashes of the held transactions, in the order they came.
    std::vector<QString> Held() const;
    // The hashes of the dropped ones, in the order they came.
    std::vector<QString> Dropped() const;
    // The hashes of the lost ones, in the order they came.
    std::vector<QString> Lost() const;
    // Sends the held transactions to the node in the order they came and forgets them; the node's
    // answer to each (its "result", or its "error" object).
    std::vector<QJsonObject> ReleaseHeld();
    // From now on answers eth_getBalance at "pending" as a node whose pending state holds the held
    // transactions (as some nodes count their pool there): the balance after them, as the node
    // simulates them (eth_simulateV1) on its newest block. Off by default.
    void CountHeldAsPending(bool counted);
    // From now on answers eth_gasPrice itself: `first` wei at the next request and `step` wei less
    // at each one after, as a node whose price falls from one block to the next.
    void AnswerFallingGasPrice(quint64 first, quint64 step);

private:
    QByteArray Answer(const QByteArray& body);
    // The local answer to one request, or an empty object when it goes to the node.
    QJsonObject AnswerLocally(const QJsonObject& request);

    QString upstream_;
    mutable std::mutex mutex_;
    Rule rule_;
    std::vector<RawTransaction> held_;
    std::vector<QString> dropped_;
    std::vector<QString> lost_;
    std::vector<QString> methods_;
    bool held_pending_ = false;
    std::optional<quint64> gas_price_;  // the next eth_gasPrice answer, when answered here
    quint64 gas_price_step_ = 0;
    // Last, so that its connections end before the members they use.
    std::unique_ptr<LoopbackHttpServer> server_;
};

}  // namespace velkor::test
