#pragma once

#include "chains/ChainProcess.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>

namespace velkor::test {

// geth in dev mode, initialised from a genesis with the given chain id, with the first accounts
// of a test phrase pre-funded. A block is mined as soon as a transaction is pending. Every
// operation throws std::runtime_error on failure.
class EthereumChain {
public:
    struct Account {
        QString address;     // 0x-prefixed, lower case
        QByteArray secret;   // 32-byte private key
    };

    explicit EthereumChain(quint64 chainId = 11155111, int accounts = 4);

    QString RpcUrl() const;
    // The explorer stand-in: an Etherscan-style REST API answered from the node's blocks.
    QString ExplorerUrl() const;
    quint64 ChainId() const { return chainId_; }
    // The pre-funded accounts, derived from the test phrase at m/44'/60'/0'/0/i.
    QList<Account> Accounts() const;
    QString Phrase() const;

    // Calls a JSON-RPC method of the node.
    QJsonValue Call(const QString& method, const QJsonArray& params = {}) const;

    ChainProcess& Process() { return process_; }
    bool Stop() { return process_.Stop(); }

private:
    quint64 chainId_;
    ChainProcess process_;
};

}  // namespace velkor::test
