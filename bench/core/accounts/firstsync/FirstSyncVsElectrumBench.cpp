// The first sync of a Bitcoin account paid 1,000 times, ours against Debian's electrum client,
// both over the same stock ElectrumX (run by the test chains over btcd in regtest) and both
// trusting nothing the server says without proof: every payment counts only once its Merkle
// branch leads to a header of a header chain the client downloaded from genesis and checked.
//
// Per run: a new chain, a new random phrase whose first BIP-84 receive addresses are paid (spread
// over the addresses, mined in blocks of about a hundred); then
//   ours:     the time from opening the wallet on an empty store and starting its observer until
//             its stored history lists every payment as mined (proved);
//   electrum: a watching wallet of the same account (its "vpub"), the time from starting the
//             daemon until it is synchronised and its confirmed balance holds every payment,
//             checked against its onchain_history afterwards;
//   headers:  our header download and check from genesis alone (the first Chain().TipHeight() of
//             another fresh wallet), and the same call after a restart over the stored headers.
// The two clients take turns at going first, so that neither always finds the server's caches
// warm. Prints a table of all runs, the requests each method took (count and when they ran), and
// once, electrum's requests, counted by a relay in front of the server in a sync of its own (not
// timed with the others: the relay adds a hop), with how many it left unanswered at once.
//
// A plain program, not a Google Benchmark loop: one iteration is a sync of a minute or more, on a
// chain set up for it. Start it in the loopback-only namespace:
//   QT_QPA_PLATFORM=offscreen scripts/offline.sh build/bench/core/accounts/firstsync/bench_first_sync_vs_electrum
// Options: --runs N (3), --payments N (1000), --addresses N (50), --per-block N (100),
// --premine N (101), --front (the test chains' own Electrum front instead of ElectrumX),
// --no-electrum-counts.

#include "AccountWalletFixture.h"

#include "app/utils/FileSystem.h"
#include "chains/ElectrumChain.h"
#include "chains/ElectrumTestClient.h"
#include "chains/HttpJson.h"
#include "chains/SpinUntil.h"
#include "common/TempHome.h"
#include "core/AddressHistory.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bip/ExtendedPrivateKey.h"
#include "core/bip/Mnemonic.h"
#include "core/bitcoin/chain/Base58Check.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/bitcoin/observer/ChainVerifier.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/database/IVelkorDatabase.h"
#include "core/hdwallet/HDWallet.h"
#include "core/identity/WalletId.h"
#include "core/private/crypto/Crypto.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using velkor::core::accounts::BitcoinAccount;
using velkor::test::ElectrumChain;

constexpr const char* kElectrum = "/usr/bin/electrum";
// Version bytes of a BIP-84 extended public key on the test networks, which electrum also takes
// on regtest ("vpub").
constexpr uint32_t kVpubVersion = 0x045F1CF6u;

struct Options {
    int runs = 3;
    int payments = 1000;
    int addresses = 50;
    int per_block = 100;
    int premine = 101;
    bool electrum_counts = true;
    // ElectrumX, or the test chains' own Electrum front over the same node.
    ElectrumChain::Server server = ElectrumChain::Server::ElectrumX;
};

double Seconds(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

// Requests by method: how many, and when the first and the last went out (seconds on the clock
// the owner gives). Filled from any thread.
class MethodLog {
public:
    struct Entry {
        int count = 0;
        double first = 0;
        double last = 0;
        std::vector<double> times;
        // Where answers are seen too (the relay): the most requests of the method unanswered at
        // once.
        int most_waiting = 0;
    };
    void Add(const std::string& method, double at) {
        std::lock_guard lock(mutex_);
        auto& entry = entries_[method];
        if (entry.count++ == 0) {
            entry.first = at;
        }
        entry.last = at;
        entry.times.push_back(at);
    }
    void Waiting(const std::string& method, int waiting) {
        std::lock_guard lock(mutex_);
        auto& entry = entries_[method];
        entry.most_waiting = std::max(entry.most_waiting, waiting);
    }
    std::map<std::string, Entry> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    int Total() const {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (const auto& [method, entry] : entries_) {
            total += entry.count;
        }
        return total;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

std::string MethodOf(const QString& request) {
    static const QRegularExpression kMethod(QStringLiteral("\"method\" *: *\"([^\"]*)\""));
    const auto match = kMethod.match(request);
    return match.hasMatch() ? match.captured(1).toStdString() : "?";
}

// The mean time between two requests of the method, in ms, over a tenth of them from `from`
// (0 .. 1): a client that waits for each answer before the next request sends at the pace of the
// server's answers.
double Pace(const MethodLog::Entry& entry, double from) {
    const size_t n = entry.times.size();
    const size_t tenth = std::max<size_t>(n / 10, 2);
    const size_t begin = std::min(static_cast<size_t>(from * double(n)), n - tenth);
    return (entry.times[begin + tenth - 1] - entry.times[begin]) * 1000.0 / double(tenth - 1);
}

void PrintMethods(const char* who, const std::map<std::string, MethodLog::Entry>& entries) {
    for (const auto& [method, entry] : entries) {
        std::printf("    %-9s %-36s %5d  %7.2f .. %7.2f s", who, method.c_str(), entry.count, entry.first, entry.last);
        if (entry.count >= 100) {
            std::printf("  ms apart: first tenth %.2f, middle %.2f, last %.2f", Pace(entry, 0), Pace(entry, 0.45),
                        Pace(entry, 1));
        }
        if (entry.most_waiting > 0) {
            std::printf("  at most %d unanswered", entry.most_waiting);
        }
        std::printf("\n");
    }
}

// The account's keys as the wallet derives them, made here from the phrase alone so that the
// wallet's store stays untouched (empty) until the timed opening. The address check against
// electrum's own derivation from the extended key, and the sync finding every payment, confirm it.
struct AccountKeys {
    std::vector<std::string> receive;  // tb1 addresses, index 0..n-1
    std::string vpub;
};

AccountKeys DeriveAccount(const std::vector<std::string>& phrase, int addresses) {
    using velkor::core::bip::ExtendedPrivateKey;
    velkor::core::coins::Coins coins(true);
    velkor::core::coins::CoinPtr bitcoin;
    for (const auto& coin : coins.testnet_coins) {
        if (coin->coin_type == velkor::core::coins::CoinType::Bitcoin) {
            bitcoin = coin;
        }
    }
    if (!bitcoin) {
        throw std::runtime_error("no Bitcoin coin on the test network");
    }
    const std::vector<uint32_t> path =
        velkor::core::hdwallet::HDWallet::ParseKeychainPath(bitcoin->GetDerivationPath().ToString());
    // The path ends in change and address index; what comes before is the account.
    if (path.size() < 3) {
        throw std::runtime_error("unexpected derivation path");
    }
    const auto seed = velkor::core::bip::MnemonicToSeed(phrase);
    ExtendedPrivateKey account =
        ExtendedPrivateKey::FromSeed(seed.data(), seed.size(), velkor::core::bip::kTestnetPrefixes);
    for (size_t i = 0; i + 2 < path.size(); ++i) {
        // Only the account key is written out, and only its form needs its parent's fingerprint.
        account = account.DeriveChild(path[i], i + 3 == path.size());
    }
    AccountKeys keys;
    auto serialized = account.SerializePublic();
    serialized[0] = static_cast<uint8_t>(kVpubVersion >> 24);
    serialized[1] = static_cast<uint8_t>(kVpubVersion >> 16);
    serialized[2] = static_cast<uint8_t>(kVpubVersion >> 8);
    serialized[3] = static_cast<uint8_t>(kVpubVersion);
    keys.vpub = velkor::core::bitcoin::chain::EncodeBase58Check(
        velkor::core::bitcoin::chain::Bytes(serialized.begin(), serialized.end()));
    const ExtendedPrivateKey receive = account.DeriveChild(0, false);
    for (int i = 0; i < addresses; ++i) {
        const auto& pub = receive.DeriveChild(static_cast<uint32_t>(i), false).GetPublicKey();
        const auto hash = velkor::core::crypto::Hash160(pub.data(), pub.size());
        keys.receive.push_back(velkor::core::bitcoin::chain::EncodeSegwitAddress(
            "tb", 0, velkor::core::bitcoin::chain::Bytes(hash.begin(), hash.end())));
    }
    return keys;
}

std::string ToRegtest(const std::string& testnetAddress) {
    const auto program = velkor::core::bitcoin::chain::DecodeSegwitAddress("tb", testnetAddress);
    if (!program) {
        throw std::runtime_error("not a test network address: " + testnetAddress);
    }
    return velkor::core::bitcoin::chain::EncodeSegwitAddress("bcrt", program->version, program->program);
}

std::vector<std::string> RandomPhrase() {
    std::vector<uint8_t> entropy(32);
    for (auto& byte : entropy) {
        byte = static_cast<uint8_t>(QRandomGenerator::global()->bounded(256));
    }
    return velkor::core::bip::MnemonicFromEntropy(entropy);
}

nlohmann::json Config(const ElectrumChain& chain) {
    return velkor::test::ServersConfig("testnet", {{"bitcoin", {chain.ElectrumUrl().toString().toStdString()}}},
                                       chain.CaFile().toStdString());
}

// ---- ours --------------------------------------------------------------------------------------

struct OursSync {
    double open_s = 0;      // the wallet and its empty store made
    double connected_s = 0;  // from the start: the observer's server agreed and checked
    double done_s = 0;       // from the start: every payment stored as mined
    int requests = 0;
    std::map<std::string, MethodLog::Entry> methods;  // seconds from the observer's start
};

size_t MinedPayments(velkor::test::AccountWallet& opened, const std::string& coinUid, const std::set<std::string>& paid) {
    std::optional<velkor::core::AddressHistory> rows;
    if (!opened.GetWallet().GetDatabase()->GetAllTxHistory(rows) || !rows) {
        return 0;
    }
    std::set<std::string> mined;
    for (const auto& row : rows->items) {
        if (row.coin_uid == coinUid && row.mined && row.timestamp > 0 && paid.count(row.tx_hash) != 0) {
            mined.insert(row.tx_hash);
        }
    }
    return mined.size();
}

OursSync SyncOurs(const ElectrumChain& chain, const std::vector<std::string>& phrase, const std::set<std::string>& paid) {
    OursSync sync;
    QElapsedTimer total;
    total.start();
    velkor::test::AccountWallet opened(phrase, Config(chain));
    auto& account = dynamic_cast<BitcoinAccount&>(opened.Account(velkor::core::coins::CoinType::Bitcoin));
    auto* observer = opened.GetWallet().GetBitcoinObserver();
    sync.open_s = Seconds(total);
    MethodLog log;
    QElapsedTimer clock;
    const auto sent = QObject::connect(observer, &velkor::core::bitcoin::BitcoinObserver::Send,
                                       [&](const QString& request) { log.Add(MethodOf(request), Seconds(clock)); });
    // The store is read when a history pass has stored something, and once a second besides.
    std::atomic<bool> stored{false};
    const auto history = QObject::connect(&account, &velkor::core::accounts::IAccount::HistoryUpdated,
                                          [&](const velkor::core::AddressHistory&) { stored = true; });
    const std::string coinUid = account.GetCoin()->coin_uid;
    clock.start();
    observer->Start();
    if (!velkor::test::SpinUntil([&] { return account.IsConnected(); }, 60000)) {
        throw std::runtime_error("our wallet did not connect");
    }
    sync.connected_s = Seconds(clock);
    QElapsedTimer sinceRead;
    sinceRead.start();
    size_t mined = 0;
    const bool done = velkor::test::SpinUntil(
        [&] {
            if (stored.exchange(false) || sinceRead.elapsed() >= 1000) {
                sinceRead.restart();
                mined = MinedPayments(opened, coinUid, paid);
            }
            return mined == paid.size();
        },
        900000);
    sync.done_s = Seconds(clock);
    QObject::disconnect(sent);
    QObject::disconnect(history);
    observer->Stop();
    if (!done) {
        throw std::runtime_error("our wallet listed " + std::to_string(mined) + " of " + std::to_string(paid.size()) +
                                 " payments as mined");
    }
    sync.requests = log.Total();
    sync.methods = log.Entries();
    return sync;
}

// The header download and check alone: a fresh wallet (nothing paid to it) connects, then one
// worker asks for the checked chain's tip; then the same after a restart over the stored headers.
struct HeaderSync {
    double fresh_s = 0;
    double stored_s = 0;
    int64_t height = 0;
    std::map<std::string, MethodLog::Entry> fresh_methods;
    std::map<std::string, MethodLog::Entry> stored_methods;
    qint64 file_bytes = 0;
};

double TimedTipHeight(velkor::test::AccountWallet& opened, int64_t& height, std::map<std::string, MethodLog::Entry>& methods) {
    auto& account = dynamic_cast<BitcoinAccount&>(opened.Account(velkor::core::coins::CoinType::Bitcoin));
    auto* observer = opened.GetWallet().GetBitcoinObserver();
    MethodLog log;
    QElapsedTimer clock;
    clock.start();
    const auto sent = QObject::connect(observer, &velkor::core::bitcoin::BitcoinObserver::Send,
                                       [&](const QString& request) { log.Add(MethodOf(request), Seconds(clock)); });
    observer->Start();
    if (!velkor::test::SpinUntil([&] { return account.IsConnected(); }, 60000)) {
        throw std::runtime_error("the header wallet did not connect");
    }
    // A worker's call, as the account's tasks make it: it waits for answers the event loop here
    // delivers.
    clock.restart();
    auto tip = std::async(std::launch::async, [observer] { return observer->Chain().TipHeight(); });
    height = velkor::test::Await(std::move(tip), 600000);
    const double seconds = Seconds(clock);
    QObject::disconnect(sent);
    observer->Stop();
    methods = log.Entries();
    return seconds;
}

HeaderSync SyncHeaders(const ElectrumChain& chain) {
    HeaderSync sync;
    const auto phrase = RandomPhrase();
    velkor::test::AccountWallet opened(phrase, Config(chain));
    sync.fresh_s = TimedTipHeight(opened, sync.height, sync.fresh_methods);
    opened.Restart();
    int64_t again = 0;
    sync.stored_s = TimedTipHeight(opened, again, sync.stored_methods);
    if (again != sync.height) {
        throw std::runtime_error("the stored chain's tip moved");
    }
    const QString file = velkor::filesystem::GetAppDataPath() + "/" +
                         QString::fromStdString(velkor::core::MakeWalletUuid(phrase).text) +
                         "/headers-bitcoin-testnet.bin";
    sync.file_bytes = QFileInfo(file).size();
    return sync;
}

// ---- electrum ----------------------------------------------------------------------------------

// A relay between electrum and ElectrumX on a thread of its own (the timing loop blocks on the
// daemon's RPC), counting the requests electrum writes, one JSON message (or batch) per line.
class CountingRelay {
public:
    CountingRelay(const QString& host, quint16 port) : host_(host), port_(port) {
        context_ = new QObject;
        context_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            context_,
            [this] {
                server_ = new QTcpServer(context_);
                if (!server_->listen(QHostAddress::LocalHost, 0)) {
                    return;
                }
                listen_port_ = server_->serverPort();
                QObject::connect(server_, &QTcpServer::newConnection, context_, [this] { Accept(); });
            },
            Qt::BlockingQueuedConnection);
        if (listen_port_ == 0) {
            throw std::runtime_error("the relay cannot listen");
        }
        clock_.start();
    }
    ~CountingRelay() {
        QMetaObject::invokeMethod(context_, [this] { delete context_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(listen_port_); }
    void Restart() { clock_.restart(); }
    MethodLog& Log() { return log_; }

private:
    void Accept() {
        while (QTcpSocket* client = server_->nextPendingConnection()) {
            auto* upstream = new QTcpSocket(client);
            auto requests = std::make_shared<QByteArray>();
            auto answers = std::make_shared<QByteArray>();
            // The methods of the requests not answered yet, by id.
            auto open = std::make_shared<std::map<QString, std::string>>();
            QObject::connect(client, &QTcpSocket::readyRead, client, [this, client, upstream, requests, open] {
                const QByteArray data = client->readAll();
                upstream->write(data);
                requests->append(data);
                for (qsizetype end; (end = requests->indexOf('\n')) >= 0;) {
                    Count(requests->left(end), *open);
                    requests->remove(0, end + 1);
                }
            });
            QObject::connect(upstream, &QTcpSocket::readyRead, client, [client, upstream, answers, open] {
                const QByteArray data = upstream->readAll();
                client->write(data);
                answers->append(data);
                for (qsizetype end; (end = answers->indexOf('\n')) >= 0;) {
                    const QJsonDocument doc = QJsonDocument::fromJson(answers->left(end));
                    answers->remove(0, end + 1);
                    if (doc.isNull()) {
                        continue;
                    }
                    const QJsonArray items = doc.isArray() ? doc.array() : QJsonArray{doc.object()};
                    for (const auto& item : items) {
                        open->erase(item.toObject().value("id").toVariant().toString());
                    }
                }
            });
            QObject::connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
            QObject::connect(client, &QTcpSocket::disconnected, client, [client] { client->deleteLater(); });
            // Written before the connection is up, requests wait in the socket's buffer.
            upstream->connectToHost(host_, port_);
        }
    }
    void Count(const QByteArray& line, std::map<QString, std::string>& open) {
        const double at = Seconds(clock_);
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        if (doc.isNull()) {
            return;
        }
        const QJsonArray items = doc.isArray() ? doc.array() : QJsonArray{doc.object()};
        for (const auto& item : items) {
            const QJsonObject request = item.toObject();
            const std::string method = request.value("method").toString().toStdString();
            log_.Add(method, at);
            if (request.contains("id")) {
                open[request.value("id").toVariant().toString()] = method;
                int waiting = 0;
                for (const auto& [id, name] : open) {
                    waiting += name == method ? 1 : 0;
                }
                log_.Waiting(method, waiting);
            }
        }
    }

    QString host_;
    quint16 port_;
    QThread thread_;
    QObject* context_ = nullptr;
    QTcpServer* server_ = nullptr;
    quint16 listen_port_ = 0;
    QElapsedTimer clock_;
    MethodLog log_;
};

QByteArray RunElectrum(const QString& dir, const QStringList& args, int timeoutMs = 120000) {
    QProcess process;
    process.start(kElectrum, QStringList{"--regtest", "-D", dir} + args);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(5000);
        throw std::runtime_error("electrum " + args.join(' ').left(200).toStdString() + ": " +
                                 process.readAllStandardError().toStdString());
    }
    return process.readAllStandardOutput();
}

quint16 FreePort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

struct ElectrumSync {
    double rpc_s = 0;      // from the daemon's start: its RPC answers
    double loaded_s = 0;   // the wallet loaded
    double headers_s = 0;  // its chain at the server's tip, connected (first seen)
    double synced_s = 0;   // is_synchronized first true
    double balance_s = 0;  // the confirmed balance first the total of the payments
    double done_s = 0;     // both at once
    int history_rows = 0;
    int confirmed_rows = 0;
};

// A watching wallet of the account (its vpub) in a new data folder, synced by a daemon that
// talks to `server` (host:port, plain TCP) only. `started` runs as the daemon is started.
ElectrumSync SyncElectrum(const QString& server, const AccountKeys& keys, const std::set<std::string>& paid,
                          uint64_t total, int height, const std::function<void()>& started = {}) {
    QTemporaryDir dir;
    if (!dir.isValid()) {
        throw std::runtime_error("no temporary folder for electrum");
    }
    const QString data = dir.path();
    RunElectrum(data, {"--offline", "restore", QString::fromStdString(keys.vpub)});
    // Both clients must watch the same addresses: electrum's derivation from the extended key
    // against ours.
    const QJsonArray listed =
        QJsonDocument::fromJson(RunElectrum(data, {"--offline", "listaddresses", "--receiving"})).array();
    const size_t compared = std::min<size_t>(static_cast<size_t>(listed.size()), keys.receive.size());
    if (compared == 0) {
        throw std::runtime_error("electrum lists no receiving address");
    }
    for (size_t i = 0; i < compared; ++i) {
        if (listed.at(static_cast<qsizetype>(i)).toString().toStdString() != ToRegtest(keys.receive[i])) {
            throw std::runtime_error("electrum's receiving address " + std::to_string(i) + " is not ours");
        }
    }
    const quint16 port = FreePort();
    RunElectrum(data, {"--offline", "setconfig", "rpcport", QString::number(port)});
    RunElectrum(data, {"--offline", "setconfig", "rpcuser", "bench"});
    RunElectrum(data, {"--offline", "setconfig", "rpcpassword", "bench"});
    const QString rpc = QStringLiteral("http://bench:bench@127.0.0.1:%1").arg(port);
    const auto call = [&](const QString& method, const QJsonObject& params = QJsonObject()) {
        return velkor::test::JsonRpcCall(rpc, method, params, 60000);
    };

    ElectrumSync sync;
    QProcess daemon;
    daemon.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer clock;
    if (started) {
        started();
    }
    clock.start();
    daemon.start(kElectrum, {"--regtest", "-D", data, "daemon", "--oneserver", "--server", server + ":t"});
    struct Stop {
        QProcess& daemon;
        const QString& data;
        ~Stop() {
            try {
                RunElectrum(data, {"stop"}, 20000);
            } catch (const std::exception&) {
            }
            if (!daemon.waitForFinished(20000)) {
                daemon.kill();
                daemon.waitForFinished(5000);
            }
        }
    } stop{daemon, data};
    const auto fail = [&](const std::string& what) {
        return std::runtime_error(what + "\n" + daemon.readAll().right(4000).toStdString());
    };
    if (!velkor::test::SpinUntil(
            [&] {
                try {
                    call("getinfo");
                    return true;
                } catch (const std::exception&) {
                    return false;
                }
            },
            60000)) {
        throw fail("the electrum daemon did not answer");
    }
    sync.rpc_s = Seconds(clock);
    call("load_wallet");
    sync.loaded_s = Seconds(clock);
    const bool synced = velkor::test::SpinUntil(
        [&] {
            try {
                if (sync.headers_s == 0) {
                    const QJsonObject info = call("getinfo").toObject();
                    if (info.value("connected").toBool() && info.value("blockchain_height").toInt() >= height) {
                        sync.headers_s = Seconds(clock);
                    }
                }
                const bool synchronised = call("is_synchronized").toBool();
                if (synchronised && sync.synced_s == 0) {
                    sync.synced_s = Seconds(clock);
                }
                const QString confirmed = call("getbalance").toObject().value("confirmed").toString();
                const bool all = std::llround(confirmed.toDouble() * 1e8) == static_cast<long long>(total);
                if (all && sync.balance_s == 0) {
                    sync.balance_s = Seconds(clock);
                }
                return synchronised && all;
            } catch (const std::exception&) {
                return false;
            }
        },
        900000);
    sync.done_s = Seconds(clock);
    if (!synced) {
        throw fail("the electrum client did not sync");
    }
    // Not timed: its history must list every payment as confirmed.
    const QJsonArray rows = call("onchain_history").toObject().value("transactions").toArray();
    sync.history_rows = static_cast<int>(rows.size());
    for (const auto& row : rows) {
        const QJsonObject item = row.toObject();
        if (item.value("confirmations").toInt() > 0 && paid.count(item.value("txid").toString().toStdString()) != 0) {
            ++sync.confirmed_rows;
        }
    }
    if (sync.confirmed_rows != static_cast<int>(paid.size())) {
        throw fail("electrum's history lists " + std::to_string(sync.confirmed_rows) + " of " +
                   std::to_string(paid.size()) + " payments as confirmed");
    }
    return sync;
}

// ---- one run -----------------------------------------------------------------------------------

struct Run {
    int height = 0;
    bool ours_first = true;
    OursSync ours;
    ElectrumSync electrum;
    HeaderSync headers;
};

struct Paid {
    std::set<std::string> txids;
    uint64_t total = 0;
};

Paid PayAccount(ElectrumChain& chain, const AccountKeys& keys, const Options& options) {
    Paid paid;
    for (int i = 0; i < options.payments; ++i) {
        const qint64 amount = 10'000 + i;
        const auto payment =
            chain.Fund(QString::fromStdString(keys.receive[static_cast<size_t>(i % options.addresses)]), amount, false);
        paid.txids.insert(payment.txid.toLower().toStdString());
        paid.total += static_cast<uint64_t>(amount);
        if (i % options.per_block == options.per_block - 1) {
            chain.Mine(1);
        }
    }
    if (options.payments % options.per_block != 0) {
        chain.Mine(1);
    }
    // Timed from a server that has indexed the last block (ElectrumX polls its node).
    velkor::test::ElectrumTestClient client(chain.ElectrumUrl(), chain.CaFile());
    if (!velkor::test::SpinUntil(
            [&] { return client.Result("blockchain.headers.subscribe").toObject().value("height").toInt() == chain.Height(); },
            120000)) {
        throw std::runtime_error("the server did not reach the tip");
    }
    return paid;
}

// One run on a chain of its own; with `relay`, electrum syncs once more at the end through a
// counting relay, left there for its counts.
Run RunOnce(const Options& options, int index, std::unique_ptr<CountingRelay>* relay) {
    Run run;
    run.ours_first = index % 2 == 0;
    auto chain = std::make_unique<ElectrumChain>(ElectrumChain::Kind::Bitcoin, options.premine, options.server);
    const auto phrase = RandomPhrase();
    const AccountKeys keys = DeriveAccount(phrase, options.addresses);
    QElapsedTimer setup;
    setup.start();
    const Paid paid = PayAccount(*chain, keys, options);
    run.height = chain->Height();
    std::fprintf(stderr, "run %d: %d payments to %d addresses mined up to height %d in %.1f s\n", index + 1,
                 options.payments, options.addresses, run.height, Seconds(setup));
    const auto ours = [&] {
        run.ours = SyncOurs(*chain, phrase, paid.txids);
        std::fprintf(stderr, "run %d: ours %.2f s\n", index + 1, run.ours.open_s + run.ours.done_s);
    };
    const auto electrum = [&] {
        run.electrum = SyncElectrum(chain->ElectrumTcpAddress(), keys, paid.txids, paid.total, run.height);
        std::fprintf(stderr, "run %d: electrum %.2f s\n", index + 1, run.electrum.done_s);
    };
    if (run.ours_first) {
        ours();
        electrum();
    } else {
        electrum();
        ours();
    }
    run.headers = SyncHeaders(*chain);
    if (run.headers.height != run.height) {
        throw std::runtime_error("the checked chain's tip is not the chain's");
    }
    if (relay != nullptr) {
        const QStringList server = chain->ElectrumTcpAddress().split(':');
        *relay = std::make_unique<CountingRelay>(server.at(0), static_cast<quint16>(server.at(1).toUInt()));
        CountingRelay& counting = **relay;
        const ElectrumSync counted = SyncElectrum(counting.Address(), keys, paid.txids, paid.total, run.height,
                                                  [&counting] { counting.Restart(); });
        std::fprintf(stderr, "electrum through the relay: %.2f s\n", counted.done_s);
    }
    return run;
}

Options ParseOptions(const QStringList& args) {
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const auto number = [&]() {
            if (i + 1 >= args.size()) {
                throw std::runtime_error("missing value of " + arg.toStdString());
            }
            bool ok = false;
            const int value = args.at(++i).toInt(&ok);
            if (!ok || value < 1) {
                throw std::runtime_error("bad value of " + arg.toStdString());
            }
            return value;
        };
        if (arg == "--runs") {
            options.runs = number();
        } else if (arg == "--payments") {
            options.payments = number();
        } else if (arg == "--addresses") {
            options.addresses = number();
        } else if (arg == "--per-block") {
            options.per_block = number();
        } else if (arg == "--premine") {
            options.premine = number();
        } else if (arg == "--front") {
            options.server = ElectrumChain::Server::Front;
        } else if (arg == "--no-electrum-counts") {
            options.electrum_counts = false;
        } else {
            throw std::runtime_error("unknown option " + arg.toStdString() +
                                     " (--runs --payments --addresses --per-block --premine --front --no-electrum-counts)");
        }
    }
    return options;
}

int Main(const Options& options) {
    if (!QFile::exists(kElectrum)) {
        throw std::runtime_error("the electrum package is not installed (scripts/install-deps.sh --tests)");
    }
    std::vector<Run> runs;
    std::unique_ptr<CountingRelay> relay;
    for (int i = 0; i < options.runs; ++i) {
        const bool last = i + 1 == options.runs;
        runs.push_back(RunOnce(options, i, last && options.electrum_counts ? &relay : nullptr));
    }

    std::printf("\nFirst sync of %d payments to %d receive addresses (blocks of %d) over %s, seconds\n",
                options.payments, options.addresses, options.per_block,
                options.server == ElectrumChain::Server::ElectrumX ? "ElectrumX" : "the test chains' front");
    std::printf("ours = wallet opened on an empty store + observer start until every payment is stored as mined\n");
    std::printf("electrum = daemon start until synchronised with the confirmed balance of every payment\n\n");
    std::printf("%3s %6s %5s | %6s %7s %7s %7s | %6s %6s %7s %7s %7s %7s | %6s %6s | %7s %7s %6s\n", "run", "height",
                "first", "open", "connect", "sync", "ours", "rpc", "load", "headers", "synced", "balance", "elec",
                "ratio", "ratio2", "hdr_new", "hdr_old", "bytes");
    double oursSum = 0;
    double electrumSum = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        const double ours = r.ours.open_s + r.ours.done_s;
        oursSum += ours;
        electrumSum += r.electrum.done_s;
        std::printf(
            "%3zu %6d %5s | %6.2f %7.2f %7.2f %7.2f | %6.2f %6.2f %7.2f %7.2f %7.2f %7.2f | %6.2f %6.2f | %7.3f %7.3f "
            "%6lld\n",
            i + 1, r.height, r.ours_first ? "ours" : "elec", r.ours.open_s, r.ours.connected_s, r.ours.done_s, ours,
            r.electrum.rpc_s, r.electrum.loaded_s, r.electrum.headers_s, r.electrum.synced_s, r.electrum.balance_s,
            r.electrum.done_s, ours / r.electrum.done_s, r.ours.done_s / (r.electrum.done_s - r.electrum.loaded_s),
            r.headers.fresh_s, r.headers.stored_s, static_cast<long long>(r.headers.file_bytes));
    }
    std::printf("mean: ours %.2f s, electrum %.2f s, ratio %.2f\n", oursSum / double(runs.size()),
                electrumSum / double(runs.size()), oursSum / electrumSum);
    std::printf("\ncolumns: open = wallet and store made; connect, sync = from the observer's start; ours = open + sync;\n"
                "rpc, load, headers, synced, balance, elec = from electrum's daemon start (its RPC answers, wallet\n"
                "loaded, chain at the tip, is_synchronized first true, confirmed balance first complete, both);\n"
                "ratio = ours / elec; ratio2 = sync / (elec - load), each from its opened wallet;\n"
                "hdr_new = our header download and check from genesis (first TipHeight of a fresh wallet, connected),\n"
                "hdr_old = the same after a restart over the stored file, bytes = that file's size\n");

    for (size_t i = 0; i < runs.size(); ++i) {
        std::printf("\nrun %zu: our requests during the sync (%d), seconds from the observer's start\n", i + 1,
                    runs[i].ours.requests);
        PrintMethods("ours", runs[i].ours.methods);
        std::printf("  header download from genesis, seconds from the TipHeight call:\n");
        PrintMethods("headers", runs[i].headers.fresh_methods);
        std::printf("  after the restart:\n");
        PrintMethods("stored", runs[i].headers.stored_methods);
    }
    if (relay) {
        std::printf("\nelectrum's requests (the last run's chain, once more through a counting relay; %d), seconds "
                    "from the daemon's start:\n",
                    relay->Log().Total());
        PrintMethods("electrum", relay->Log().Entries());
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    velkor::test::UseTemporaryHome();
    QCoreApplication app(argc, argv);
    try {
        return Main(ParseOptions(app.arguments()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_first_sync_vs_electrum: %s\n", error.what());
        return 1;
    }
}
