#pragma once

#include "chains/ChainProcess.h"

#include <QJsonObject>
#include <QString>

#include <utility>
#include <vector>

namespace velkor::test {

// monerod in regtest, offline, with a fixed difficulty of 1. The product starts
// monero-wallet-rpc itself; this gives it the daemon. Every operation throws
// std::runtime_error on failure.
class MoneroChain {
public:
    // The daemon's RPC over TLS: PEM files of the certificate it serves, its key and the CA that
    // signed it.
    struct Tls {
        QString certificate_file;
        QString key_file;
        QString ca_file;
    };

    // Where a new chain starts: blocks 1, 2, ... pay `coinbases` coins to each address in turn,
    // then blocks to an address nobody holds follow up to `height` (as Height counts).
    struct Start {
        std::vector<std::pair<QString, int>> coinbases;
        qint64 height = 1;
    };

    MoneroChain();
    // A daemon on a copy of the chain `start` describes, mined once per build folder and kept
    // there (under monero-chains/): a case that needs mature coins skips the 60 blocks after which
    // they unlock, each of which costs the daemon its proof of work.
    explicit MoneroChain(const Start& start);
    // With TLS the RPC root is https://; Call and Height then fail (they trust no test CA), and
    // Mine still works (it goes through the launcher).
    explicit MoneroChain(const Tls& tls);

    // Daemon address as monero-wallet-rpc's --daemon-address takes it: 127.0.0.1:PORT.
    QString DaemonAddress() const;
    // http://127.0.0.1:PORT (https:// with TLS), the daemon's RPC root (JSON-RPC under /json_rpc).
    QString RpcUrl() const;

    // Calls a daemon JSON-RPC method.
    QJsonValue Call(const QString& method, const QJsonObject& params = {}) const;
    // Mines blocks to address (the launcher's own address when empty); returns the new height, as
    // Height gives it.
    // A call the launcher gives up on while the daemon is still mining is waited out and only the
    // missing blocks are asked for again (behind TLS, where the height cannot be read, the batch is
    // asked for again: a few blocks more).
    qint64 Mine(int blocks, const QString& address = {});
    // The number of blocks, the genesis block included.
    qint64 Height() const;

    ChainProcess& Process() { return process_; }
    bool Stop() { return process_.Stop(); }

private:
    // The height once the daemon has stopped mining: at least `target`, or what it reached when it
    // made no block for a while.
    qint64 SettledHeight(qint64 target) const;

    ChainProcess process_;
    bool tls_ = false;
};

// The first receive address of the Monero account of the test wallets made from the phrase of 23
// times "abandon" and "art" (the maker of the swap tests among them).
inline constexpr char kAbandonArtAddress[] =
    "47DXghYZMsvC7omSPjcz4iRAqZaXvHQwmGRMZw9hY9LViVxfKBQkMqbF6NFScV8rw1ezF218GKQ6jU2SuTvtp4VwPq1xmz3";

// The chain the tests of a wallet of that phrase start on: three coinbases to that address, unlocked,
// with enough unlocked coinbases around them to serve as ring members. Each distinct start is mined
// once per build folder, so cases that can share one start from it rather than from one of their own.
MoneroChain::Start AbandonArtStart();

}  // namespace velkor::test
