#include "chains/MoneroChain.h"

#include "chains/HttpJson.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace velkor::test {

namespace {

// What a prepared chain depends on: the daemon and the launcher programs (their size and time) and
// the blocks it holds.
QString StartKey(const MoneroChain::Start& start) {
    QByteArray text = "1\n";
    for (const QString& program : {QStandardPaths::findExecutable("monerod"), TestChainProgram()}) {
        const QFileInfo info(program);
        text += program.toUtf8() + " " + QByteArray::number(info.size()) + " " +
                QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + "\n";
    }
    for (const auto& [address, blocks] : start.coinbases) {
        text += address.toUtf8() + " " + QByteArray::number(blocks) + "\n";
    }
    text += QByteArray::number(start.height);
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(32));
}

// The name a start's chain is shipped under in the source tree: the blocks, and the daemon program
// (by its size) whose database format the file is in. The launcher plays no part in its contents.
QString ShippedName(const MoneroChain::Start& start) {
    QByteArray text = "monerod " + QByteArray::number(QFileInfo(QStandardPaths::findExecutable("monerod")).size()) + "\n";
    for (const auto& [address, blocks] : start.coinbases) {
        text += address.toUtf8() + " " + QByteArray::number(blocks) + "\n";
    }
    text += QByteArray::number(start.height);
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(32)) + ".mdb.z";
}

// Where the daemon keeps a regtest chain's database under its data folder.
constexpr char kDatabase[] = "/monerod/fake/lmdb/data.mdb";

// Puts the shipped database of `start`, if the source tree has one for this daemon, into `folder`
// as the daemon would have left it: a fresh clone then starts its Monero cases without mining the
// hundreds of blocks of their starts. Without one the chain is mined.
bool UnpackShipped(const MoneroChain::Start& start, const QString& folder) {
    QFile shipped(QStringLiteral(VELKOR_MONERO_SHIPPED_CHAINS) + "/" + ShippedName(start));
    if (!shipped.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray database = qUncompress(shipped.readAll());
    if (database.isEmpty()) {
        throw std::runtime_error("the shipped chain " + shipped.fileName().toStdString() + " is damaged");
    }
    QFile out(folder + kDatabase);
    if (!QDir().mkpath(QFileInfo(out).path()) || !out.open(QIODevice::WriteOnly) ||
        out.write(database) != database.size() || !out.flush()) {
        throw std::runtime_error("cannot write " + out.fileName().toStdString());
    }
    return true;
}

// With VELKOR_MONERO_SHIP_CHAINS set to a folder (the source tree's monero-chains), a chain mined
// here is also written there under its shipped name, to be committed.
void Ship(const MoneroChain::Start& start, const QString& folder) {
    const QString target = qEnvironmentVariable("VELKOR_MONERO_SHIP_CHAINS");
    if (target.isEmpty()) {
        return;
    }
    QFile database(folder + kDatabase);
    QFile out(target + "/" + ShippedName(start));
    if (!database.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) ||
        out.write(qCompress(database.readAll(), 9)) <= 0) {
        throw std::runtime_error("cannot ship the chain of " + folder.toStdString() + " to " + target.toStdString());
    }
}

// Mines the blocks `start` describes on a chain that has only its genesis block.
void MineStart(MoneroChain& chain, const MoneroChain::Start& start) {
    for (const auto& [address, blocks] : start.coinbases) {
        chain.Mine(blocks, address);
    }
    const qint64 height = chain.Height();
    if (height < start.height) {
        chain.Mine(static_cast<int>(start.height - height));
    }
}

// The folder of the prepared chain of `start`, mined first when the build folder has none. The
// first case to need it mines it while the others wait on the lock; it appears under its name
// only once complete.
QString PreparedChain(const MoneroChain::Start& start) {
    const QString root = QStringLiteral(VELKOR_MONERO_CHAINS);
    const QString folder = root + "/" + StartKey(start);
    if (QFileInfo::exists(folder)) {
        return folder;
    }
    if (!QDir().mkpath(root)) {
        throw std::runtime_error("cannot make " + root.toStdString());
    }
    QLockFile lock(folder + ".lock");
    // Only a lock whose process has ended is stale; mining one takes a while on a loaded machine.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(600000)) {
        throw std::runtime_error("cannot lock " + folder.toStdString());
    }
    if (QFileInfo::exists(folder)) {
        return folder;
    }
    const QString partial = folder + ".partial";
    QDir(partial).removeRecursively();
    if (!UnpackShipped(start, partial)) {
        MoneroChain chain;
        MineStart(chain, start);
        // The daemon writes its database out when it stops.
        if (!chain.Stop()) {
            throw std::runtime_error("the daemon mining a prepared chain did not stop");
        }
        CopyFolder(chain.Process().DataDir() + "/chain/monerod", partial + "/monerod");
        Ship(start, partial);
    }
    if (!QDir().rename(partial, folder)) {
        throw std::runtime_error("cannot name " + folder.toStdString());
    }
    return folder;
}

}  // namespace

MoneroChain::Start AbandonArtStart() {
    return MoneroChain::Start{{{kAbandonArtAddress, 3}}, 84};
}

MoneroChain::MoneroChain() : process_("monero") {}

MoneroChain::MoneroChain(const Start& start) : process_("monero", {}, 120000, PreparedChain(start)) {
    qint64 height = Height();
    if (height == 1 && start.height > 1) {
        // A launcher built before it kept a regtest chain: the daemon deleted the copy as it
        // started, and the blocks are mined here instead.
        MineStart(*this, start);
        height = Height();
    }
    if (height != start.height) {
        throw std::runtime_error("the prepared Monero chain has " + std::to_string(height) + " blocks, not " +
                                 std::to_string(start.height));
    }
}

MoneroChain::MoneroChain(const Tls& tls)
    : process_("monero", {"--rpc-ssl-cert", tls.certificate_file, "--rpc-ssl-key", tls.key_file, "--rpc-ssl-ca",
                          tls.ca_file}),
      tls_(true) {}

QString MoneroChain::DaemonAddress() const {
    return process_.Endpoint("daemon_address");
}

QString MoneroChain::RpcUrl() const {
    return process_.Endpoint("rpc");
}

QJsonValue MoneroChain::Call(const QString& method, const QJsonObject& params) const {
    return JsonRpcCall(RpcUrl() + "/json_rpc", method, params);
}

qint64 MoneroChain::Mine(int blocks, const QString& address) {
    // In small batches: the launcher gives each daemon call 30 s, and on a loaded machine monerod
    // makes a block a second or slower instead of ten (the first call also builds its proof-of-work
    // cache). A call it still outlasts is waited out below.
    constexpr int kBatch = 5;
    constexpr int kTimeouts = 3;
    QJsonObject params;
    if (!address.isEmpty()) {
        params.insert("address", address);
    }
    qint64 height = tls_ ? 0 : Height();
    int timeouts = 0;
    for (int left = std::max(blocks, 1); left > 0;) {
        const int batch = std::min(left, kBatch);
        params.insert("blocks", batch);
        try {
            // The launcher answers the index of the last block, one less than the count Height gives.
            height = process_.Control("mine", params).toInteger() + 1;
            left -= batch;
        } catch (const std::runtime_error& error) {
            if (std::string(error.what()).find("deadline exceeded") == std::string::npos || ++timeouts == kTimeouts) {
                throw;
            }
            if (!tls_) {
                // The daemon goes on with a call the launcher gave up on: count what it made once it
                // is done, so that the caller gets the number of blocks asked for, not a batch more.
                const qint64 before = height;
                height = SettledHeight(before + batch);
                left -= static_cast<int>(std::clamp<qint64>(height - before, 0, batch));
            }
        }
    }
    return height;
}

qint64 MoneroChain::SettledHeight(qint64 target) const {
    qint64 height = Height();
    QDeadlineTimer idle(30000);
    while (height < target && !idle.hasExpired()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const qint64 now = Height();
        if (now != height) {
            idle.setRemainingTime(30000);
        }
        height = now;
    }
    return height;
}

qint64 MoneroChain::Height() const {
    return Call("get_block_count").toObject().value("count").toInteger();
}

}  // namespace velkor::test
