// The first synchronisation of a Bitcoin account holding 1,000 transactions over 200 receive
// addresses, and the resynchronisation after a restart of the Wallet over the same store, against
// our Electrum front and against ElectrumX from PyPI over the same node; then Debian's electrum
// client syncing a wallet of the same 200 addresses from the same server, for comparison. Reports
// the seconds, the requests sent to the server and the transaction fetches; the resync must not
// fetch again what the store already holds. Run it in the loopback-only namespace:
// scripts/offline.sh build/bench/core/accounts/bench_account_sync

#include "AccountWalletFixture.h"

#include "app/utils/ThreadPool.h"
#include "chains/ElectrumChain.h"
#include "chains/ElectrumTestClient.h"
#include "chains/HttpJson.h"
#include "core/accounts/BitcoinAccount.h"
#include "core/bitcoin/chain/SegwitAddress.h"
#include "core/bitcoin/observer/BitcoinObserver.h"
#include "core/coins/Coin.h"
#include "core/database/IVelkorDatabase.h"
#include "core/hdwallet/HDWallet.h"
#include "core/hdwallet/KeyRequest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace {

using velkor::core::accounts::BitcoinAccount;
using velkor::test::ElectrumChain;

constexpr int kAddresses = 200;
constexpr int kTransactions = 1000;
constexpr const char* kElectrum = "/usr/bin/electrum";

struct Sync {
    double seconds = 0;
    // Of those, until connected, and the history pass.
    double connect_seconds = 0;
    double history_seconds = 0;
    int requests = 0;
    // Transactions fetched: what the store holds must not be fetched again.
    int transaction_gets = 0;
    // The requests by method.
    std::map<std::string, int> methods;
    // Seconds from the start to the first and the last request of each method.
    std::map<std::string, std::pair<double, double>> spans;
    size_t rows = 0;
};

// Starts the observer and runs a history pass and a balance update (besides the ones the account
// starts itself on connection), until the history holds every transaction and the balance is the
// funded total; counts the requests written to the server meanwhile.
Sync Synchronise(velkor::test::AccountWallet& opened, uint64_t total) {
    auto& account = dynamic_cast<BitcoinAccount&>(opened.Account(velkor::core::coins::CoinType::Bitcoin));
    auto* observer = opened.GetWallet().GetBitcoinObserver();
    std::atomic<int> requests{0};
    std::atomic<int> transactionGets{0};
    std::mutex methodsMutex;
    std::map<std::string, int> methods;
    std::map<std::string, std::pair<double, double>> spans;
    QElapsedTimer clock;
    clock.start();
    static const QRegularExpression kMethod(QStringLiteral("\"method\": *\"([^\"]*)\""));
    const auto connection = QObject::connect(observer, &velkor::core::bitcoin::BitcoinObserver::Send,
                                             [&](const QString& request) {
                                                 ++requests;
                                                 if (request.contains("\"blockchain.transaction.get\"")) {
                                                     ++transactionGets;
                                                 }
                                                 const auto match = kMethod.match(request);
                                                 const std::string method =
                                                     match.hasMatch() ? match.captured(1).toStdString() : "?";
                                                 const double at = static_cast<double>(clock.elapsed()) / 1000.0;
                                                 std::lock_guard lock(methodsMutex);
                                                 if (++methods[method] == 1) {
                                                     spans[method].first = at;
                                                 }
                                                 spans[method].second = at;
                                             });
    clock.restart();
    observer->Start();
    if (!velkor::test::SpinUntil([&] { return account.IsConnected(); }, 60000)) {
        throw std::runtime_error("not connected");
    }
    const double connected = static_cast<double>(clock.elapsed()) / 1000.0;
    velkor::test::Await(account.UpdateHistory(), 600000);
    const double history = static_cast<double>(clock.elapsed()) / 1000.0 - connected;
    const auto balance = velkor::test::Await(account.UpdateBalance(), 600000);
    Sync sync;
    sync.seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    sync.connect_seconds = connected;
    sync.history_seconds = history;
    sync.requests = requests.load();
    sync.transaction_gets = transactionGets.load();
    {
        std::lock_guard lock(methodsMutex);
        sync.methods = methods;
        sync.spans = spans;
    }
    std::optional<velkor::core::AddressHistory> rows;
    opened.GetWallet().GetDatabase()->GetAllTxHistory(rows);
    sync.rows = rows ? rows->items.size() : 0;
    if (balance.confirmed != total) {
        throw std::runtime_error("balance " + balance.confirmed.str() + " instead of " + std::to_string(total));
    }
    observer->Stop();
    QObject::disconnect(connection);
    return sync;
}

uint16_t FreePort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QByteArray RunElectrum(const QString& dir, QStringList args) {
    QProcess process;
    process.start(kElectrum, QStringList{"--regtest", "-D", dir} + args);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        throw std::runtime_error("electrum " + args.join(' ').left(200).toStdString() + ": " +
                                 process.readAllStandardError().toStdString());
    }
    return process.readAllStandardOutput();
}

// Seconds Debian's electrum client takes, already connected and holding the headers, from loading
// a wallet of `addresses` (watch-only) until it is synchronised with every payment counted as
// confirmed (each verified against its merkle proof). Its daemon is asked over its local RPC, so
// the polling adds milliseconds, not the start of a program per look.
double ElectrumClientSync(const ElectrumChain& chain, const std::vector<std::string>& addresses, uint64_t total) {
    if (!QFile::exists(kElectrum)) {
        throw std::runtime_error("the electrum package is not installed");
    }
    QTemporaryDir dir;
    const QString data = dir.path();
    QStringList regtest;
    for (const auto& address : addresses) {
        const auto program = velkor::core::bitcoin::chain::DecodeSegwitAddress("tb", address);
        regtest << QString::fromStdString(velkor::core::bitcoin::chain::EncodeSegwitAddress("bcrt", 0, program->program));
    }
    RunElectrum(data, {"--offline", "restore", regtest.join(' ')});
    const uint16_t port = FreePort();
    RunElectrum(data, {"--offline", "setconfig", "rpcport", QString::number(port)});
    RunElectrum(data, {"--offline", "setconfig", "rpcuser", "bench"});
    RunElectrum(data, {"--offline", "setconfig", "rpcpassword", "bench"});
    QProcess daemon;
    daemon.start(kElectrum, {"--regtest", "-D", data, "daemon", "--oneserver", "--server",
                             chain.ElectrumTcpAddress() + ":t"});
    struct Stop {
        QProcess& daemon;
        ~Stop() {
            daemon.terminate();
            if (!daemon.waitForFinished(20000)) {
                daemon.kill();
                daemon.waitForFinished(5000);
            }
        }
    } stop{daemon};
    const QString rpc = QStringLiteral("http://bench:bench@127.0.0.1:%1").arg(port);
    const auto call = [&](const QString& method) { return velkor::test::JsonRpcCall(rpc, method, QJsonObject()); };
    const bool ready = velkor::test::SpinUntil(
        [&] {
            try {
                const QJsonObject info = call("getinfo").toObject();
                return info.value("connected").toBool() && info.value("blockchain_height").toInt() == chain.Height();
            } catch (const std::exception&) {
                return false;
            }
        },
        120000);
    if (!ready) {
        throw std::runtime_error("the electrum client did not connect");
    }
    QElapsedTimer clock;
    clock.start();
    call("load_wallet");
    const QString expected = QString::number(static_cast<double>(total) / 1e8, 'f', 8).remove(QRegularExpression("0+$"));
    const bool synced = velkor::test::SpinUntil(
        [&] {
            return call("is_synchronized").toBool() && call("getbalance").toObject().value("confirmed").toString() == expected;
        },
        600000);
    if (!synced) {
        throw std::runtime_error("the electrum client did not sync");
    }
    return static_cast<double>(clock.elapsed()) / 1000.0;
}

void BM_AccountSync(benchmark::State& state) {
    const auto server = state.range(0) == 0 ? ElectrumChain::Server::Front : ElectrumChain::Server::ElectrumX;
    state.SetLabel(server == ElectrumChain::Server::Front ? "front" : "electrumx");
    for (auto _ : state) {
        ElectrumChain chain(ElectrumChain::Kind::Bitcoin, 101, server);
        // A wallet of its own per server: the store of the same phrase from the run against the
        // other server would hold another chain's transactions.
        std::vector<std::string> phrase(23, server == ElectrumChain::Server::Front ? "abandon" : "zoo");
        phrase.push_back(server == ElectrumChain::Server::Front ? "art" : "vote");
        velkor::test::AccountWallet opened(
            phrase, velkor::test::ServersConfig("testnet", {{"bitcoin", {chain.ElectrumUrl().toString().toStdString()}}},
                                                chain.CaFile().toStdString()));
        auto& account = dynamic_cast<BitcoinAccount&>(opened.Account(velkor::core::coins::CoinType::Bitcoin));
        std::vector<std::string> addresses;
        for (int i = 0; i < kAddresses; ++i) {
            velkor::core::hdwallet::KeyRequest request;
            auto path = account.GetCoin()->GetDerivationPath();
            path.SetAddressIndex(i);
            request.SetCoin(account.GetCoin()).SetDeriveOnly(true).SetPath(path);
            addresses.push_back(account.GetAddressByKey(*opened.GetHDWallet().GetCoinKeyData(request)));
        }
        uint64_t total = 0;
        for (int i = 0; i < kTransactions; ++i) {
            const qint64 amount = 10'000 + i;
            chain.Fund(QString::fromStdString(addresses[static_cast<size_t>(i % kAddresses)]), amount, false);
            total += static_cast<uint64_t>(amount);
            if (i % 20 == 19) {
                chain.Mine(1);
            }
        }
        chain.Mine(1);
        // Timed from a server that has indexed every block (ElectrumX polls its node).
        velkor::test::ElectrumTestClient server(chain.ElectrumUrl(), chain.CaFile());
        if (!velkor::test::SpinUntil(
                [&] {
                    return server.Result("blockchain.headers.subscribe").toObject().value("height").toInt() == chain.Height();
                },
                120000)) {
            throw std::runtime_error("the server did not reach the tip");
        }
        const Sync first = Synchronise(opened, total);
        opened.Restart();
        const Sync again = Synchronise(opened, total);
        for (const auto& [name, sync] : {std::pair<const char*, const Sync&>{"first", first}, {"resync", again}}) {
            std::string line;
            for (const auto& [method, count] : sync.methods) {
                const auto& [from, to] = sync.spans.at(method);
                char span[64];
                std::snprintf(span, sizeof span, " (%.2f-%.2f s)", from, to);
                line += " " + method + "=" + std::to_string(count) + span;
            }
            std::fprintf(stderr, "%s %s requests:%s\n", state.range(0) == 0 ? "front" : "electrumx", name, line.c_str());
        }
        const double client = ElectrumClientSync(chain, addresses, total);
        state.SetIterationTime(first.seconds);
        state.counters["first_s"] = first.seconds;
        state.counters["first_history_s"] = first.history_seconds;
        state.counters["first_connect_s"] = first.connect_seconds;
        state.counters["first_requests"] = first.requests;
        state.counters["first_rows"] = static_cast<double>(first.rows);
        state.counters["first_tx_gets"] = first.transaction_gets;
        state.counters["tx_gets_per_tx"] = static_cast<double>(first.transaction_gets) / kTransactions;
        state.counters["resync_s"] = again.seconds;
        state.counters["resync_requests"] = again.requests;
        state.counters["resync_tx_gets"] = again.transaction_gets;
        state.counters["electrum_client_s"] = client;
        state.counters["ratio_to_client"] = first.seconds / client;
    }
}
BENCHMARK(BM_AccountSync)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
