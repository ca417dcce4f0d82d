#include "core/monero/MoneroWalletRpcServer.h"

#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"
#include "chains/ChainProcess.h"
#include "chains/LocalPort.h"
#include "chains/MoneroChain.h"
#include "common/FixedConfigurator.h"
#include "common/TempHome.h"
#include "common/TestCertificates.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace velkor::core::monero {
namespace {

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

bool Alive(qint64 pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0 && QFile::exists(QString("/proc/%1/exe").arg(pid));
}

QByteArray CommandLine(qint64 pid) {
    QFile file(QString("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A call (get_version unless `body` names another) through the digest login; the login goes to
// curl on its standard input, never on a command line.
constexpr int kCreateWaitMs = 240000;

// The answer to one call, waited for `waitMs`: a wallet's creation or opening derives its keys,
// which on a machine busy with other nodes and wallets takes minutes rather than seconds.
QByteArray CallWithLogin(quint16 port, const std::string& password,
                         const QString& body = R"({"jsonrpc":"2.0","id":"0","method":"get_version"})",
                         int waitMs = 30000) {
    QProcess curl;
    curl.start("curl", {"-s", "--digest", "-K", "-", "-H", "Content-Type: application/json", "-d", body,
                        QString("http://127.0.0.1:%1/json_rpc").arg(port)});
    curl.write(QByteArray("user = \"monero:") + QByteArray::fromStdString(password) + "\"\n");
    curl.closeWriteChannel();
    curl.waitForFinished(waitMs);
    return curl.readAllStandardOutput();
}

// The error lines logged so far about the process's end or failure.
QList<QByteArray> ProcessErrorLines(const QString& logs) {
    QFile log(QDir(logs).filePath("monerowalletrpcserver.log"));
    QList<QByteArray> lines = log.open(QIODevice::ReadOnly) ? log.readAll().split('\n') : QList<QByteArray>();
    lines.removeIf([](const QByteArray& line) { return !line.contains(" ERROR ") || !line.contains("RPC process"); });
    return lines;
}

std::string Text(const QList<QByteArray>& lines) {
    return lines.join('\n').toStdString();
}

TEST(MoneroWalletRpcServer, RunsWithLoginInPrivateFileRestartsAfterKillAndStopsOnRequest) {
    // Every error written at once, repeats too.
    const QString logs = QDir(filesystem::GetAppDataPath()).filePath("test-logs");
    SetupLogging(static_cast<uint8_t>(log::Severity::Error), logs.toStdString(),
                 LogLimits{.repeat_window = std::chrono::milliseconds(0)});
    const auto cleanup = qScopeGuard([] { ResetLogging(); });
    test::MoneroChain chain;
    const nlohmann::json config = {
        {"common", {{"net-type", "mainnet"}}},
        {"mainnet", {{"servers", {{"monero", {{"nodes", {("http://" + chain.DaemonAddress()).toStdString()}}}}}}}}};
    velkor::test::FixedConfigurator configurator(config);
    const quint16 port = velkor::test::UnusedLocalPort();
    MoneroWalletRpcServer server("6f1c2d3e-0000-4000-8000-000000000001", "monero", &configurator, port, nullptr);
    EXPECT_EQ(server.ServiceName(), "monero-wallet-rpc-server");

    // No node chosen yet: nothing starts.
    server.Start();
    EXPECT_EQ(server.ProcessId(), 0);

    server.SetNodeIndex(5);  // beyond the list: the first node
    ASSERT_TRUE(server.GetCurrentNodeUrl().has_value());
    server.Start();
    ASSERT_TRUE(WaitFor([&] { return server.GetServiceState() == common::IService::ServiceState::Started; }, 20000));
    const std::string password = server.GetRpcLoginPassword();
    EXPECT_EQ(password.size(), 64u);
    const qint64 first = server.ProcessId();
    ASSERT_TRUE(WaitFor([&] { return CallWithLogin(port, password).contains("\"version\""); }, 90000));

    const QByteArray cmdline = CommandLine(first);
    EXPECT_FALSE(cmdline.contains(QByteArray::fromStdString(password)));
    EXPECT_TRUE(cmdline.contains("--config-file"));
    EXPECT_FALSE(cmdline.contains("--rpc-login"));
    const QString conf = QDir(server.GetWalletDir()).filePath(QString("wallet-rpc-%1.conf").arg(port));
    EXPECT_EQ(QFileInfo(conf).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                                QFileDevice::WriteOther | QFileDevice::ReadOwner),
              QFileDevice::ReadOwner);
    EXPECT_FALSE(CallWithLogin(port, std::string(64, '0')).contains("\"version\""));

    QFile pids(QDir(filesystem::GetAppDataPath()).filePath("monero-wallet-rpc.pids"));
    ASSERT_TRUE(pids.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pids.readAll().startsWith(QByteArray::number(first) + '\t'));
    pids.close();

    // A killed process comes back with the same login.
    ::kill(static_cast<pid_t>(first), SIGKILL);
    ASSERT_TRUE(WaitFor([&] { return server.ProcessId() != 0 && server.ProcessId() != first; }, 20000));
    const qint64 second = server.ProcessId();
    EXPECT_EQ(server.GetRpcLoginPassword(), password);
    ASSERT_TRUE(WaitFor([&] { return CallWithLogin(port, password).contains("\"version\""); }, 90000));
    EXPECT_FALSE(CommandLine(second).contains(QByteArray::fromStdString(password)));
    // A kill from outside is a crash and is logged as one.
    const QList<QByteArray> crash = ProcessErrorLines(logs);
    ASSERT_EQ(crash.size(), 1) << Text(crash);
    EXPECT_TRUE(crash[0].contains("Crashed")) << crash[0].toStdString();

    // Stop asks the process to end and does not restart it; an end asked for logs no error.
    server.Stop();
    ASSERT_TRUE(WaitFor([&] { return !Alive(second); }, 30000));
    WaitFor([] { return false; }, 4000);
    EXPECT_EQ(server.ProcessId(), 0);
    EXPECT_FALSE(QFile::exists(conf));
    EXPECT_EQ(Text(ProcessErrorLines(logs)), Text(crash));

    // Leftovers of an earlier run: our own child is ended, an unrelated pid in the file is not.
    server.Start();
    ASSERT_TRUE(WaitFor([&] { return server.GetServiceState() == common::IService::ServiceState::Started; }, 20000));
    const qint64 third = server.ProcessId();
    ASSERT_TRUE(pids.open(QIODevice::Append));
    pids.write(QByteArray::number(QCoreApplication::applicationPid()) + '\t' +
               QStandardPaths::findExecutable("monero-wallet-rpc").toUtf8() + '\t' + server.GetWalletDir().toUtf8() +
               '\n');
    pids.close();
    MoneroWalletRpcServer::KillRunningProcesses();
    // Had the unrelated entry been ended, this test process would be gone.
    ASSERT_TRUE(WaitFor([&] { return !Alive(third); }, 10000));
    // A child that died while started is brought back.
    ASSERT_TRUE(WaitFor([&] { return server.ProcessId() != 0 && server.ProcessId() != third; }, 20000));
    const qint64 fourth = server.ProcessId();
    // A Stop whose grace runs out kills the process: still the end asked for, not a crash.
    const QList<QByteArray> beforeKill = ProcessErrorLines(logs);
    server.stop_grace_ms = 0;
    server.Stop();
    EXPECT_TRUE(WaitFor([&] { return !Alive(fourth); }, 30000));
    WaitFor([&] { return server.ProcessId() == 0; }, 5000);
    EXPECT_EQ(Text(ProcessErrorLines(logs)), Text(beforeKill));

    // With nothing listed the file is left as it is, not written again.
    const QString pidsPath = pids.fileName();
    MoneroWalletRpcServer::KillRunningProcesses();
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(pidsPath).constData(), &before), 0);
    ASSERT_EQ(before.st_size, 0);
    MoneroWalletRpcServer::KillRunningProcesses();
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(pidsPath).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// As the program does on its way out, with no event loop running any more: both wallet processes
// are asked to end at once and end by themselves, so that their destruction has nothing left to
// wait for instead of waiting for each in turn.
TEST(MoneroWalletRpcServer, TerminateEndsTheProcessWithoutWaitingSoSeveralEndTogether) {
    test::MoneroChain chain;
    const nlohmann::json config = {
        {"common", {{"net-type", "mainnet"}}},
        {"mainnet", {{"servers", {{"monero", {{"nodes", {("http://" + chain.DaemonAddress()).toStdString()}}}}}}}}};
    velkor::test::FixedConfigurator configurator(config);
    std::vector<std::unique_ptr<MoneroWalletRpcServer>> servers;
    std::vector<qint64> pids;
    for (int i = 0; i < 2; ++i) {
        const quint16 port = velkor::test::UnusedLocalPort();
        servers.push_back(std::make_unique<MoneroWalletRpcServer>("6f1c2d3e-0000-4000-8000-000000000002", "monero",
                                                                  &configurator, port, nullptr));
        MoneroWalletRpcServer& server = *servers.back();
        server.SetNodeIndex(0);
        server.Start();
        ASSERT_TRUE(
            WaitFor([&] { return server.GetServiceState() == common::IService::ServiceState::Started; }, 20000));
        ASSERT_TRUE(WaitFor([&] { return CallWithLogin(port, server.GetRpcLoginPassword()).contains("\"version\""); },
                            90000));
        pids.push_back(server.ProcessId());
    }

    QElapsedTimer clock;
    clock.start();
    for (const auto& server : servers) {
        server->Terminate();
    }
    EXPECT_LT(clock.elapsed(), 500);
    // No events are processed from here on.
    const auto ended = [&] { return std::none_of(pids.begin(), pids.end(), [](qint64 pid) { return Alive(pid); }); };
    for (int waited = 0; !ended() && waited < 20000; waited += 20) {
        QThread::msleep(20);
    }
    EXPECT_TRUE(ended());
    clock.restart();
    servers.clear();
    EXPECT_LT(clock.elapsed(), 1000);
}

// The close signals every wallet process and the destructor makes sure it ends: the process gets
// the termination signal once however often it is asked, since monero-wallet-rpc aborts when a
// second one reaches it while it stores its wallet. Each round asks a process with a wallet open
// to end, again a few milliseconds later, and destroys its manager; no round may crash.
TEST(MoneroWalletRpcServer, AProcessAskedToEndTwiceIsSignalledOnceAndExitsNormally) {
    const QString logs = QDir(filesystem::GetAppDataPath()).filePath("test-logs");
    SetupLogging(static_cast<uint8_t>(log::Severity::Error), logs.toStdString());
    const auto cleanup = qScopeGuard([] { ResetLogging(); });
    test::MoneroChain chain;
    const nlohmann::json config = {
        {"common", {{"net-type", "mainnet"}}},
        {"mainnet", {{"servers", {{"monero", {{"nodes", {("http://" + chain.DaemonAddress()).toStdString()}}}}}}}}};
    velkor::test::FixedConfigurator configurator(config);
    for (int round = 0; round < 5; ++round) {
        const quint16 port = velkor::test::UnusedLocalPort();
        auto server = std::make_unique<MoneroWalletRpcServer>("6f1c2d3e-0000-4000-8000-000000000003", "monero",
                                                              &configurator, port, nullptr);
        server->SetNodeIndex(0);
        server->Start();
        ASSERT_TRUE(
            WaitFor([&] { return server->GetServiceState() == common::IService::ServiceState::Started; }, 20000));
        const std::string password = server->GetRpcLoginPassword();
        ASSERT_TRUE(WaitFor([&] { return CallWithLogin(port, password).contains("\"version\""); }, 90000));
        const QString create = QString(R"({"jsonrpc":"2.0","id":"0","method":"create_wallet","params":)"
                                       R"({"filename":"w%1","password":"","language":"English"}})")
                                   .arg(round);
        ASSERT_TRUE(CallWithLogin(port, password, create, kCreateWaitMs).contains("\"result\"")) << round;
        const qint64 pid = server->ProcessId();
        server->Terminate();
        QThread::msleep(2 + round);
        server->Terminate();
        server.reset();
        EXPECT_FALSE(Alive(pid)) << round;
    }
    QFile log(QDir(logs).filePath("monerowalletrpcserver.log"));
    const QByteArray errors = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    EXPECT_FALSE(errors.contains("Crashed")) << errors.toStdString();
}

// The arguments of a command line, as /proc gives them.
QList<QByteArray> Arguments(qint64 pid) {
    return CommandLine(pid).split('\0');
}

// The processes, other than this one, whose command line holds `text`, by program name.
std::multimap<QString, qint64> ProcessesMentioning(const QString& text) {
    std::multimap<QString, qint64> found;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && pid != QCoreApplication::applicationPid() && test::ProcessAlive(pid)) {
            const QList<QByteArray> args = Arguments(pid);
            if (args.join(' ').contains(text.toUtf8())) {
                found.emplace(QFileInfo(QString::fromUtf8(args.value(0))).fileName(), pid);
            }
        }
    }
    return found;
}

// The host program's ready lines, one per launcher: pid, port and login of its process.
struct HostedProcess {
    qint64 pid = 0;
    quint16 port = 0;
    std::string password;
};

std::vector<HostedProcess> WaitForHost(QProcess& host) {
    std::vector<HostedProcess> hosted;
    WaitFor(
        [&] {
            while (host.canReadLine()) {
                const QList<QByteArray> fields = host.readLine().trimmed().split(' ');
                if (fields.size() == 4 && fields[0] == "READY") {
                    hosted.push_back({fields[1].toLongLong(), fields[2].toUShort(), fields[3].toStdString()});
                }
            }
            return hosted.size() == 2 || host.state() == QProcess::NotRunning;
        },
        90000);
    return hosted;
}

QStringList HostArguments(const std::string& wallet_id, const QString& daemon) {
    return {QCoreApplication::organizationName(), QCoreApplication::applicationName(),
            QString::fromStdString(wallet_id), daemon};
}

// kill -9 of the program, here one that hosts the launchers the Wallet starts (the account's and
// the swaps', each with a wallet open): both processes end with it within seconds instead of
// keeping the wallets open and the ports taken, and the next start opens both wallets as usual.
TEST(MoneroWalletRpcServer, BothProcessesEndWithAKilledProgramAndTheNextStartOpensTheirWallets) {
    test::MoneroChain chain;
    const std::string walletId = "6f1c2d3e-0000-4000-8000-000000000005";
    QProcess host;
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(VELKOR_WALLET_RPC_HOST, HostArguments(walletId, chain.DaemonAddress()));
    const std::vector<HostedProcess> hosted = WaitForHost(host);
    ASSERT_EQ(hosted.size(), 2u);
    const auto cleanup = qScopeGuard([&] {
        for (const HostedProcess& process : hosted) {
            ::kill(static_cast<pid_t>(process.pid), SIGKILL);
        }
    });
    const QStringList wallets = {"account", "swaps"};
    for (std::size_t i = 0; i < hosted.size(); ++i) {
        const HostedProcess& process = hosted[i];
        const auto answers = [&] { return CallWithLogin(process.port, process.password).contains("\"version\""); };
        ASSERT_TRUE(WaitFor(answers, 90000));
        const QString create = QString(R"({"jsonrpc":"2.0","id":"0","method":"create_wallet","params":)"
                                       R"({"filename":"%1","password":"","language":"English"}})")
                                   .arg(wallets[static_cast<qsizetype>(i)]);
        ASSERT_TRUE(CallWithLogin(process.port, process.password, create, kCreateWaitMs).contains("\"result\"")) << i;
    }

    QElapsedTimer clock;
    clock.start();
    ::kill(static_cast<pid_t>(host.processId()), SIGKILL);
    ASSERT_TRUE(host.waitForFinished(10000));
    const auto alive = [](const HostedProcess& process) { return Alive(process.pid); };
    const bool ended = WaitFor([&] { return std::none_of(hosted.begin(), hosted.end(), alive); }, 15000);
    EXPECT_TRUE(ended) << "still running " << clock.elapsed() << " ms after the kill";

    // The next start: the clean-up the Wallet runs first, then a process that opens both wallets.
    MoneroWalletRpcServer::KillRunningProcesses(walletId);
    const nlohmann::json config = {
        {"common", {{"net-type", "mainnet"}}},
        {"mainnet", {{"servers", {{"monero", {{"nodes", {("http://" + chain.DaemonAddress()).toStdString()}}}}}}}}};
    velkor::test::FixedConfigurator configurator(config);
    const quint16 port = velkor::test::UnusedLocalPort();
    MoneroWalletRpcServer server(walletId, "monero", &configurator, port, nullptr);
    server.SetNodeIndex(0);
    server.Start();
    ASSERT_TRUE(WaitFor([&] { return server.GetServiceState() == common::IService::ServiceState::Started; }, 20000));
    const std::string password = server.GetRpcLoginPassword();
    ASSERT_TRUE(WaitFor([&] { return CallWithLogin(port, password).contains("\"version\""); }, 90000));
    for (const QString& wallet : wallets) {
        const QByteArray opened = CallWithLogin(
            port, password,
            QString(R"({"jsonrpc":"2.0","id":"0","method":"open_wallet","params":{"filename":"%1","password":""}})")
                .arg(wallet),
            kCreateWaitMs);
        EXPECT_TRUE(opened.contains("\"result\"") && !opened.contains("\"error\"")) << opened.toStdString();
    }
    const qint64 pid = server.ProcessId();
    server.Stop();
    EXPECT_TRUE(WaitFor([&] { return !Alive(pid); }, 30000));
}

// A test program that fails half-way with a daemon, the launchers' wallet processes and one that
// nothing watches running (detached, as one of an older version's that outlived its program), be
// it that it aborts or is killed as a case past its time limit is: the loopback-only wrapper each
// test runs in ends everything it started, and reports how it ended.
TEST(MoneroWalletRpcServer, ATestProgramThatAbortsOrIsKilledHalfWayLeavesNoProcessBehind) {
    // The folders of the host's chain and wallets lie below this case's home.
    const QString home = test::TemporaryHome();
    for (const bool killed : {false, true}) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const std::string walletId = "6f1c2d3e-0000-4000-8000-000000000006";
        run.start(VELKOR_LOOPBACK_ONLY, QStringList{VELKOR_WALLET_RPC_HOST} + HostArguments(walletId, "-"));
        ASSERT_EQ(WaitForHost(run).size(), 2u) << killed;
        const std::multimap<QString, qint64> started = ProcessesMentioning(home);
        EXPECT_EQ(started.count("monerod"), 1u) << killed;
        EXPECT_EQ(started.count("monero-wallet-rpc"), 3u) << killed;
        const auto running = [&] {
            QStringList names;
            for (const auto& [name, pid] : started) {
                if (Alive(pid)) {
                    names << name;
                }
            }
            return names;
        };
        const auto cleanup = qScopeGuard([&] {
            for (const auto& entry : started) {
                ::kill(static_cast<pid_t>(entry.second), SIGKILL);
            }
        });

        if (killed) {
            ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
        } else {
            run.closeWriteChannel();  // the host aborts
        }
        ASSERT_TRUE(run.waitForFinished(30000)) << killed;
        EXPECT_EQ(run.exitStatus(), QProcess::CrashExit) << killed;
        EXPECT_TRUE(WaitFor([&] { return running().isEmpty(); }, 10000))
            << killed << ": " << running().join(' ').toStdString();
        EXPECT_TRUE(ProcessesMentioning(home).empty()) << killed;
    }
}

TEST(MoneroWalletRpcServer, NodesWithoutAPortGetTheirSchemesPortAndTlsNodesAreVerified) {
    const std::string kPrint = [] {
        std::string print = "AB";
        for (int i = 1; i < 32; ++i) {
            print += ":AB";
        }
        return print;
    }();
    const nlohmann::json config = {
        {"common", {{"net-type", "mainnet"}}},
        {"mainnet",
         {{"servers",
           {{"monero",
             {{"nodes", {"http://127.0.0.1", "https://127.0.0.1", "https://127.0.0.1:18089"}},
              {"tls", {{"cert-sha256", {kPrint}}, {"ca-files", {"/nonexistent/ca.pem"}}}}}}}}}}};
    // The certificate this program verified for the node.
    const QSslCertificate verified = velkor::test::TestCertificates::Make().server;
    const QByteArray verifiedPrint = verified.digest(QCryptographicHash::Sha256).toHex();
    velkor::test::FixedConfigurator configurator(config);
    const struct {
        int node;
        const char* address;
        const char* tls;
    } cases[] = {{0, "127.0.0.1:80", "disabled"}, {1, "127.0.0.1:443", "enabled"}, {2, "127.0.0.1:18089", "enabled"}};
    for (const auto& c : cases) {
        MoneroWalletRpcServer server("6f1c2d3e-0000-4000-8000-000000000002", "monero", &configurator,
                                     velkor::test::UnusedLocalPort(), nullptr);
        server.SetNodeIndex(c.node);
        EXPECT_TRUE(server.SetDaemonCertificate(verified));
        EXPECT_FALSE(server.SetDaemonCertificate(verified));
        // Without a daemon the process may not answer stop_wallet soon; nothing here needs storing.
        server.stop_grace_ms = 1000;
        server.Start();
        // The process starts without its daemon; its command line is what it was given.
        ASSERT_TRUE(WaitFor([&] { return server.GetServiceState() == common::IService::ServiceState::Started; }, 20000));
        const qint64 pid = server.ProcessId();
        const QList<QByteArray> args = Arguments(pid);
        const auto value = [&](const char* name) {
            const qsizetype at = args.indexOf(name);
            return at >= 0 && at + 1 < args.size() ? args[at + 1] : QByteArray();
        };
        EXPECT_EQ(value("--daemon-address"), c.address) << c.node;
        EXPECT_EQ(value("--daemon-ssl"), c.tls) << c.node;
        // The process's own port is loopback only and spoken to in plain HTTP: no certificate is
        // made for it, whatever the daemon's connection uses.
        EXPECT_EQ(value("--rpc-bind-ip"), "127.0.0.1") << c.node;
        EXPECT_EQ(value("--rpc-ssl"), "disabled") << c.node;
        // A TLS node is accepted only with the pinned and the verified certificate, never taken on
        // trust, and never through a CA file, which the process checks without the host name.
        EXPECT_FALSE(args.contains("--daemon-ssl-allow-any-cert")) << c.node;
        EXPECT_FALSE(args.contains("--daemon-ssl-ca-certificates")) << c.node;
        QList<QByteArray> prints;
        for (qsizetype i = 0; i + 1 < args.size(); ++i) {
            if (args[i] == "--daemon-ssl-allowed-fingerprints") {
                prints << args[i + 1];
            }
        }
        const QList<QByteArray> expected =
            c.node == 0 ? QList<QByteArray>{} : QList<QByteArray>{QByteArray::fromStdString(kPrint), verifiedPrint};
        EXPECT_EQ(prints, expected) << c.node;
        server.Stop();
        EXPECT_TRUE(WaitFor([&] { return !Alive(pid); }, 30000));
    }
}

}  // namespace
}  // namespace velkor::core::monero
