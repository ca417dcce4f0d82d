#pragma once

#include "chains/ChainProcess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace velkor::test {

// A BTC-like chain behind our Electrum front: btcd in regtest (Bitcoin) or the in-process
// Orvelle test chain. Blocks are mined only on request; the miner's key is made fresh per run
// and pays the test funds. Every operation throws std::runtime_error on failure.
class ElectrumChain {
public:
    enum class Kind { Bitcoin, Orvelle };
    // Which Electrum server ElectrumUrl() and ElectrumTcpAddress() name: our front, or (Bitcoin
    // only) ElectrumX from PyPI run over the same node; the front runs in either case.
    enum class Server { Front, ElectrumX };
    // What the node relays: what regtest takes (btcd relays non-standard transactions, dust
    // outputs among them, and the Orvelle chain checks no dust), or only what a node of the real
    // network relays (btcd refuses non-standard transactions, the Orvelle chain dust outputs).
    enum class Relay { Regtest, Standard };

    // Starts the chain with premineBlocks blocks (101 makes the first coinbase spendable).
    explicit ElectrumChain(Kind kind, int premineBlocks = 101, Server server = Server::Front,
                           Relay relay = Relay::Regtest);

    Kind GetKind() const { return kind_; }
    Server GetServer() const { return server_; }
    // wss:// URL of the Electrum server; its certificate is signed by the CA in CaFile().
    QUrl ElectrumUrl() const;
    // host:port of the same front in plain TCP, one JSON message per line (the stock clients' way).
    QString ElectrumTcpAddress() const;
    // The front's honest endpoint (wss:// URL, same CA; and its plain TCP host:port): the same
    // index as the front, but never lying (SetLies) and never faulty (SetFaults and the like,
    // DropConnections), whichever server ElectrumUrl() names. A wallet listing it beside
    // ElectrumUrl() has one lying and one honest server of the chain.
    QUrl HonestElectrumUrl() const;
    QString HonestElectrumTcpAddress() const;
    // PEM file of the certificate authority made for this run.
    QString CaFile() const;
    // btcd's JSON-RPC URL with its credentials (Bitcoin only).
    QString RpcUrl() const;
    // Address the coinbase outputs pay to.
    QString MiningAddress() const;

    // Mines blocks and returns the new height.
    int Mine(int blocks = 1);
    // Bitcoin only: mines one block holding these raw transactions (hex), in order, as a miner
    // does who takes what btcd's pool refuses by its relay rules (which it applies in regtest too:
    // a branch selector other than 0x01, say); the block is judged by consensus alone. Returns the
    // block's hash.
    QString MineWith(const QStringList& transactions);
    int Height() const;
    // Takes back the top `depth` blocks, as the node does on a reorganisation, and mines `blocks`
    // new ones in their place, each stamped after the blocks it replaces. With firstBlock (raw
    // transactions, hex; an empty list for an empty block) the first new block holds those alone (a
    // spend that conflicts with one taken back, say); the other new blocks hold the node's pool, to
    // which what was taken back returns where still valid, unless emptyBlocks asks for blocks that
    // hold nothing else. Returns the new height.
    int Reorganise(int depth, int blocks, const std::optional<QStringList>& firstBlock = std::nullopt,
                   bool emptyBlocks = false);
    // A transaction (hex, not sent) that spends the same coins of the miner as the payment `txid`
    // (one of Fund's) back to the miner: mined in the payment's place by a reorganisation, it leaves
    // the payment, and everything that spends from it, without inputs on the winning chain.
    QString MinerRespend(const QString& txid);

    struct Payment {
        QString txid;  // display order
        int vout = 0;
    };
    // Pays sats from the miner to an address of the chain, or to an output script; mines one
    // block after it when mine is set.
    Payment Fund(const QString& address, qint64 sats, bool mine = true);
    Payment FundScript(const QByteArray& script, qint64 sats, bool mine = true);

    // The faults below act on the front only.
    // Closes every open Electrum connection; returns how many there were.
    int DropConnections();
    // refuseBroadcast: every broadcast fails; stall: requests are read and never answered.
    void SetFaults(bool refuseBroadcast, bool stall);
    // The front answers these methods (e.g. "blockchain.scripthash.get_balance") with an error
    // until they are replaced; an empty list refuses none. The other faults stay as they are.
    void RefuseMethods(const QStringList& methods);
    // Makes every later "server.version" answer this protocol version whatever the client asks;
    // an empty text negotiates again.
    void SetProtocolVersion(const QString& version);
    // Fixes the answer of blockchain.estimatefee (coins per 1000 vbytes); 0 asks the node again.
    void SetFeeRate(double coinsPerKvB);
    // Makes the front's main endpoints lie (the honest one never does); `lies` is the set_lies
    // control's params (README): any of "verbose", "raw", "merkle" (txid -> answer), "history"
    // (script hash -> added entries), "hide" (txids), "headers" (height text -> header hex), each
    // replacing that list; {"clear": true} drops every lie first. Returns the lies now in force.
    nlohmann::json SetLies(const nlohmann::json& lies);

    // Orvelle only: moves the chain's clock forward and mines the blocks that bring the median
    // time past to it; returns the new median time past (Unix seconds).
    qint64 AdvanceTime(qint64 seconds);
    qint64 MedianTimePast() const;

    ChainProcess& Process() { return process_; }
    bool Stop() { return process_.Stop(); }

private:
    Payment FundWith(const QJsonObject& params);

    Kind kind_;
    Server server_;
    ChainProcess process_;
};

}  // namespace velkor::test
