/*
 * Turns typed calls into control messages for the launcher that process_ runs, and its JSON
 * results back into plain values. Addresses and file paths come from the ready line instead, so
 * reading them sends nothing. The kind and the server are fixed at construction: they pick the
 * launcher's arguments and the endpoint names, and let calls that do not fit the chain throw
 * before a message is sent. Launcher errors surface as exceptions from ChainProcess.
 */
#include "chains/ElectrumChain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace velkor::test {

namespace {

// Evaluated while process_ is being initialised, so an unsupported pair of kind and server throws
// before any process is started.
QStringList LauncherArguments(ElectrumChain::Kind kind, int premineBlocks, ElectrumChain::Server server,
                              ElectrumChain::Relay relay) {
    QStringList args{"--premine", QString::number(premineBlocks)};
    if (relay == ElectrumChain::Relay::Standard) {
        args << "--reject-nonstandard";
    }
    if (server == ElectrumChain::Server::ElectrumX) {
        if (kind != ElectrumChain::Kind::Bitcoin) {
            throw std::runtime_error("ElectrumX serves the Bitcoin chain only");
        }
        args << "--electrumx" << QStringLiteral(VELKOR_ELECTRUMX_PROGRAM);
    }
    return args;
}

}  // namespace

ElectrumChain::ElectrumChain(Kind kind, int premineBlocks, Server server, Relay relay)
    : kind_(kind),
      server_(server),
      process_(kind == Kind::Bitcoin ? "bitcoin" : "orvelle", LauncherArguments(kind, premineBlocks, server, relay)) {}

QUrl ElectrumChain::ElectrumUrl() const {
    // ElectrumTcpAddress makes the same choice between its two names; keep both in step so that
    // they refer to one server.
    return QUrl(process_.Endpoint(server_ == Server::ElectrumX ? "electrumx" : "electrum"));
}

QString ElectrumChain::CaFile() const {
    return process_.Endpoint("ca");
}

QString ElectrumChain::RpcUrl() const {
    return process_.Endpoint("rpc");
}

QString ElectrumChain::MiningAddress() const {
    return process_.Endpoint("mining_address");
}

int ElectrumChain::Mine(int blocks) {
    return process_.Control("mine", {{"blocks", blocks}}).toInt();
}

QString ElectrumChain::MineWith(const QStringList& transactions) {
    if (kind_ != Kind::Bitcoin) {
        throw std::runtime_error("only the btcd chain mines a block of given transactions");
    }
    // The array keeps the order of the list, which matters when one transaction spends another.
    return process_.Control("mine_with", {{"transactions", QJsonArray::fromStringList(transactions)}}).toString();
}

int ElectrumChain::Reorganise(int depth, int blocks, const std::optional<QStringList>& firstBlock, bool emptyBlocks) {
    QJsonObject params{{"depth", depth}, {"blocks", blocks}, {"empty", emptyBlocks}};
    // An absent list and an empty one differ: without firstBlock no "first" key is sent, while an
    // empty list sends "first": []. Reorganise(2, 3) sends depth 2, blocks 3 and empty false, and
    // nothing else.
    if (firstBlock) {
        params.insert("first", QJsonArray::fromStringList(*firstBlock));
    }
    return process_.Control("reorganise", params).toInt();
}

QString ElectrumChain::MinerRespend(const QString& txid) {
    return process_.Control("miner_respend", {{"txid", txid}}).toString();
}

int ElectrumChain::Height() const {
    return process_.Control("height").toInt();
}

// Shared by Fund and FundScript, which differ only in naming the receiver by "address" or by
// "script". A result lacking these keys would give an empty txid and output 0, not an exception.
ElectrumChain::Payment ElectrumChain::FundWith(const QJsonObject& params) {
    const QJsonObject r = process_.Control("fund", params).toObject();
    return Payment{r.value("txid").toString(), r.value("vout").toInt()};
}

ElectrumChain::Payment ElectrumChain::Fund(const QString& address, qint64 sats, bool mine) {
    return FundWith({{"address", address}, {"amount", sats}, {"mine", mine}});
}

ElectrumChain::Payment ElectrumChain::FundScript(const QByteArray& script, qint64 sats, bool mine) {
    // The script travels as hex, two digits a byte: the bytes 0x00 0x14 become "0014".
    return FundWith({{"script", QString::fromLatin1(script.toHex())}, {"amount", sats}, {"mine", mine}});
}

int ElectrumChain::DropConnections() {
    return process_.Control("drop_connections").toInt();
}

void ElectrumChain::SetFaults(bool refuseBroadcast, bool stall) {
    // Both flags go out on each call, so SetFaults(true, false) also sends stall as false.
    // RefuseMethods and SetProtocolVersion use the same control method but send only their own
    // key.
    process_.Control("set_faults", {{"refuse_broadcast", refuseBroadcast}, {"stall", stall}});
}

void ElectrumChain::RefuseMethods(const QStringList& methods) {
    // Sends the whole list, not an addition to an earlier one.
    process_.Control("set_faults", {{"refuse_methods", QJsonArray::fromStringList(methods)}});
}

void ElectrumChain::SetProtocolVersion(const QString& version) {
    process_.Control("set_faults", {{"protocol_version", version}});
}

QString ElectrumChain::ElectrumTcpAddress() const {
    return process_.Endpoint(server_ == Server::ElectrumX ? "electrumx_tcp" : "electrum_tcp");
}

QUrl ElectrumChain::HonestElectrumUrl() const {
    // Does not look at server_, unlike ElectrumUrl.
    return QUrl(process_.Endpoint("electrum_honest"));
}

QString ElectrumChain::HonestElectrumTcpAddress() const {
    return process_.Endpoint("electrum_honest_tcp");
}

nlohmann::json ElectrumChain::SetLies(const nlohmann::json& lies) {
    // Checked here because QJsonDocument::object() gives an empty object for anything else, so an
    // array would go out as empty params without an error.
    if (!lies.is_object()) {
        throw std::runtime_error("set_lies takes a JSON object");
    }
    // The two JSON libraries share no types, so the value crosses over as text, here and again on
    // the way back. A result that is not an object comes back as {}.
    const QJsonDocument params = QJsonDocument::fromJson(QByteArray::fromStdString(lies.dump()));
    const QJsonValue inForce = process_.Control("set_lies", params.object());
    return nlohmann::json::parse(QJsonDocument(inForce.toObject()).toJson(QJsonDocument::Compact).toStdString());
}

void ElectrumChain::SetFeeRate(double coinsPerKvB) {
    process_.Control("set_fee_rate", {{"rate", coinsPerKvB}});
}

qint64 ElectrumChain::AdvanceTime(qint64 seconds) {
    if (kind_ != Kind::Orvelle) {
        throw std::runtime_error("btcd blocks carry real time; only the Orvelle chain's clock moves");
    }
    // Unix seconds are read with toInteger, as toInt would give 0 for a value above 2147483647.
    return process_.Control("advance_time", {{"seconds", seconds}}).toInteger();
}

qint64 ElectrumChain::MedianTimePast() const {
    return process_.Control("median_time_past").toInteger();
}

}  // namespace velkor::test
