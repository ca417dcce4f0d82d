// Debian's electrum client, a stock desktop wallet, syncs a wallet from our Electrum front over
// btcd: it connects (version, banner, donation address, peers, fees), downloads and checks the
// headers, subscribes its addresses, fetches the transactions and verifies each one's merkle
// proof against the headers before it counts it. Our front and our own client could agree on a
// mistake; this client would not.

#include "chains/ElectrumChain.h"
#include "chains/SpinUntil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace velkor::test {
namespace {

constexpr const char* kElectrum = "/usr/bin/electrum";

// One electrum command against the data folder; its standard output, or throws with its errors.
QByteArray Electrum(const QString& dir, QStringList args, int timeoutMs = 60000) {
    QProcess process;
    args.prepend(dir);
    args.prepend("-D");
    args.prepend("--regtest");
    process.start(kElectrum, args);
    if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(5000);
        throw std::runtime_error("electrum " + args.join(' ').toStdString() + ": " +
                                 process.readAllStandardError().toStdString());
    }
    return process.readAllStandardOutput();
}

TEST(ElectrumClientSync, DebiansElectrumClientSyncsAWalletFromTheFront) {
    ASSERT_TRUE(QFile::exists(kElectrum)) << "the electrum package is not installed (scripts/install-deps.sh --tests)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.path();
    ElectrumChain chain(ElectrumChain::Kind::Bitcoin);

    Electrum(data, {"--offline", "create", "--seed_type", "segwit"});
    const QJsonArray addresses = QJsonDocument::fromJson(Electrum(data, {"--offline", "listaddresses"})).array();
    ASSERT_GE(addresses.size(), 2);
    // Three payments to two of its addresses, two mined in different blocks, one left unmined.
    std::set<QString> paid;
    paid.insert(chain.Fund(addresses.at(0).toString(), 150'000, true).txid);
    paid.insert(chain.Fund(addresses.at(1).toString(), 250'000, true).txid);
    paid.insert(chain.Fund(addresses.at(0).toString(), 40'000, false).txid);

    QProcess daemon;
    daemon.setProcessChannelMode(QProcess::MergedChannels);
    daemon.start(kElectrum, {"--regtest", "-D", data, "daemon", "--oneserver", "--server",
                             chain.ElectrumTcpAddress() + ":t"});
    ASSERT_TRUE(daemon.waitForStarted(10000));
    // The daemon is stopped however the test ends.
    struct Stop {
        QProcess& daemon;
        const QString& data;
        ~Stop() {
            try {
                Electrum(data, {"stop"}, 20000);
            } catch (const std::exception&) {
            }
            if (!daemon.waitForFinished(20000)) {
                daemon.kill();
                daemon.waitForFinished(5000);
            }
        }
    } stop{daemon, data};
    try {
        ASSERT_TRUE(SpinUntil(
            [&] {
                try {
                    Electrum(data, {"load_wallet"}, 20000);
                    return true;
                } catch (const std::exception&) {
                    return false;
                }
            },
            60000));
        // Synchronised with the server and holding every payment: the mined ones verified.
        QJsonObject balance;
        const bool synced = SpinUntil(
            [&] {
                const bool done = Electrum(data, {"is_synchronized"}).trimmed() == "true";
                balance = QJsonDocument::fromJson(Electrum(data, {"getbalance"})).object();
                return done && balance.value("confirmed").toString() == "0.004" &&
                       balance.value("unconfirmed").toString() == "0.0004";
            },
            90000);
        EXPECT_TRUE(synced) << QJsonDocument(balance).toJson().toStdString();
        const QJsonObject info = QJsonDocument::fromJson(Electrum(data, {"getinfo"})).object();
        EXPECT_TRUE(info.value("connected").toBool());
        EXPECT_EQ(info.value("blockchain_height").toInt(), chain.Height());

        const QJsonObject history = QJsonDocument::fromJson(Electrum(data, {"onchain_history"})).object();
        std::set<QString> seen;
        for (const auto& row : history.value("transactions").toArray()) {
            seen.insert(row.toObject().value("txid").toString());
        }
        EXPECT_EQ(seen, paid);
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what() << "\n" << daemon.readAll().toStdString();
    }
}

}  // namespace
}  // namespace velkor::test
