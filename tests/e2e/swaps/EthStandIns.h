#pragma once

// Stand-ins between one wallet and the test's geth node or its explorer: a JSON-RPC front of the
// node that keeps some transactions of the wallet off the chain, and an explorer whose account
// lists are always empty. The node and its chain stay real; only what this one wallet sees of them
// differs.

#include "common/LocalHttpsServer.h"

#include <QString>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velkor::test {

// Passes every JSON-RPC call of a wallet on to the node at `nodeUrl` and answers with the node's
// reply, except a raw transaction whose bytes hold one of the texts it was told to withhold: that
// one never reaches the node and is answered with the error a node gives a transaction it refuses.
// A batch is passed on without the withheld transactions, their errors added to the node's reply.
class EthRpcGate {
public:
    explicit EthRpcGate(QString nodeUrl);

    // The URL the wallet takes for its node.
    QString Url() const { return server_->BaseUrl(); }
    // From now on, every raw transaction whose hex holds `hex` (any case) is withheld.
    void Withhold(const std::string& hex);
    // How many raw transactions were withheld so far.
    int WithheldCount() const;

private:
    TestHttpReply Answer(const TestHttpRequest& request);
    bool Withheld(const std::string& rawTransaction);

    QString node_;
    mutable std::mutex lock_;
    std::vector<std::string> withheld_;
    int withheld_count_ = 0;
    std::unique_ptr<LocalHttpsServer> server_;
};

// An Etherscan-style explorer that knows no transaction: every account list (txlist,
// txlistinternal, tokentx) is answered with status "0", "No transactions found" and an empty
// result, as the real API answers an empty list; its supply call answers, so the wallet takes it
// for reachable. Started; its base URL is the wallet's explorer URL.
std::unique_ptr<LocalHttpsServer> StartEmptyExplorer();

}  // namespace velkor::test
