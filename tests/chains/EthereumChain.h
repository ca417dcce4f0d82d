#pragma once

#include "chains/ChainProcess.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <atomic>
#include <thread>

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
    ~EthereumChain();

    QString RpcUrl() const;
    // The explorer stand-in: an Etherscan-style REST API answered from the node's blocks.
    QString ExplorerUrl() const;
    quint64 ChainId() const { return chainId_; }
    // The pre-funded accounts, derived from the test phrase at m/44'/60'/0'/0/i.
    QList<Account> Accounts() const;
    QString Phrase() const;

    // Calls a JSON-RPC method of the node.
    QJsonValue Call(const QString& method, const QJsonArray& params = {}) const;

    // Signs a legacy transaction from a pre-funded account (its next nonce, the node's gas price)
    // and broadcasts it; an empty `to` creates a contract. `wei` is a decimal text. The hash.
    QString Send(const Account& from, const QString& to, const QString& wei, const QByteArray& data = {},
                 quint64 gas = 21000) const;
    // The raw transaction Send would broadcast ("0x" and hex), signed and not sent.
    QString Sign(const Account& from, const QString& to, const QString& wei, const QByteArray& data = {},
                 quint64 gas = 21000) const;
    // The receipt of a mined transaction, waiting for it and for the node's "latest" block to
    // hold it; throws when none comes in time.
    QJsonObject WaitForReceipt(const QString& hash, int timeoutMs = 30000) const;
    // Deploys one of the compiled test contracts ("TestToken", "Forwarder") with the encoded
    // constructor arguments; its address (and the creating transaction's hash through `hash`).
    QString Deploy(const Account& from, const QString& contract, const QByteArray& arguments = {},
                   QString* hash = nullptr) const;
    // Deploys the test token ("Test Token", "TTK", 6 decimals) with the whole supply at `owner`:
    // `contract` names its kind ("TestToken", "NoReturnToken", "FalseReturnToken", or the
    // "PausableToken" whose transfers `owner` can stop).
    QString DeployToken(const Account& owner, quint64 supply, const QString& contract = QStringLiteral("TestToken")) const;
    // Stops (or lets again) every transfer of a PausableToken deployed by `owner`, mined.
    void PauseToken(const Account& owner, const QString& token, bool paused) const;
    // Moves `amount` units of the token from a pre-funded account to `to`, mined; the hash.
    QString TransferTokens(const Account& from, const QString& token, const QString& to, quint64 amount) const;
    // The token balance of `holder` at "latest", as a decimal text.
    QString TokenBalance(const QString& token, const QString& holder) const;
    // The ETH balance of `address` at "latest" in wei, as a decimal text.
    QString Balance(const QString& address) const;

    // Keeps a recent block on the chain, as a live chain always has one: whenever the newest block
    // is `maxAgeSeconds` old or more, an empty block is made. Without it the dev node makes blocks
    // only for transactions, and the chain's time stands still while nothing is sent. Stopped by
    // StopBlocks or the destructor.
    void KeepBlocksComing(int maxAgeSeconds = 2);
    void StopBlocks();

    // Makes the explorer stand-in answer its internal-transfer list with NOTOK "historical state
    // is not available" (true) or with the list again (false).
    void RefuseInternalList(bool refused) const;

    // Stops the node, and starts it again on the same ports and data (waiting until it answers).
    void StopNode() const;
    void StartNode() const;

    ChainProcess& Process() { return process_; }
    bool Stop() { return process_.Stop(); }

private:
    quint64 chainId_;
    ChainProcess process_;
    std::atomic<bool> ticking_{false};
    std::thread ticker_;
};

}  // namespace velkor::test
