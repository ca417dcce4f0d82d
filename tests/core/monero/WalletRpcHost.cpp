// Hosts the program's wallet-rpc launcher for the cases that end a program from outside (kill -9)
// or let a test fail half-way (abort).
//
//   monero_wallet_rpc_host ORGANISATION APPLICATION WALLET_ID DAEMON
//
// Uses the application-data folder that ORGANISATION and APPLICATION name in this environment,
// as the program does, and starts the account's and the swaps' wallet-rpc of wallet WALLET_ID on
// ports of their own against DAEMON (127.0.0.1:PORT). With DAEMON "-" it first starts a regtest
// daemon of its own and also starts a wallet-rpc that nothing watches (detached, as one that had
// outlived an older version of the program). Prints "READY <pid> <port> <password>" for each
// launcher's process, then waits for its standard input to end and aborts.

#include "core/monero/MoneroWalletRpcServer.h"

#include "app/utils/FileSystem.h"
#include "chains/LocalPort.h"
#include "chains/MoneroChain.h"
#include "common/FixedConfigurator.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using velkor::core::monero::MoneroWalletRpcServer;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::cerr << "usage: " << argv[0] << " ORGANISATION APPLICATION WALLET_ID DAEMON\n";
        return 2;
    }
    QCoreApplication::setOrganizationName(QString::fromLocal8Bit(argv[1]));
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[2]));
    const std::string walletId = argv[3];
    QString daemon = QString::fromLocal8Bit(argv[4]);
    std::optional<velkor::test::MoneroChain> chain;
    if (daemon == "-") {
        chain.emplace();
        daemon = chain->DaemonAddress();
    }
    const nlohmann::json config = {
        {"common", {{"net-type", "mainnet"}}},
        {"mainnet", {{"servers", {{"monero", {{"nodes", {("http://" + daemon).toStdString()}}}}}}}}};
    velkor::test::FixedConfigurator configurator(config);
    std::vector<std::unique_ptr<MoneroWalletRpcServer>> servers;
    for (int i = 0; i < 2; ++i) {
        servers.push_back(std::make_unique<MoneroWalletRpcServer>(walletId, "monero", &configurator,
                                                                  velkor::test::UnusedLocalPort(), nullptr));
        servers.back()->SetNodeIndex(0);
        servers.back()->Start();
    }
    QElapsedTimer clock;
    clock.start();
    for (const auto& server : servers) {
        while (server->GetServiceState() != velkor::common::IService::ServiceState::Started) {
            if (clock.elapsed() > 60000) {
                std::cerr << "the wallet-rpc did not start\n";
                return 1;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
    }
    if (chain) {
        const QString folder = QDir(velkor::filesystem::GetAppDataPath()).filePath("detached");
        QDir().mkpath(folder);
        const QStringList arguments = {"--rpc-bind-ip", "127.0.0.1", "--rpc-bind-port",
                                       QString::number(velkor::test::UnusedLocalPort()), "--wallet-dir", folder,
                                       "--daemon-address", daemon, "--disable-rpc-login", "--non-interactive",
                                       "--rpc-ssl", "disabled", "--daemon-ssl", "disabled",
                                       "--log-file", folder + "/wallet-rpc.log"};
        // Its output goes nowhere: a pipe the host's reader closed would end it at its next line.
        QProcess detached;
        detached.setProgram(QStandardPaths::findExecutable("monero-wallet-rpc"));
        detached.setArguments(arguments);
        detached.setStandardInputFile(QProcess::nullDevice());
        detached.setStandardOutputFile(QProcess::nullDevice());
        detached.setStandardErrorFile(QProcess::nullDevice());
        if (!detached.startDetached()) {
            std::cerr << "cannot start a detached wallet-rpc\n";
            return 1;
        }
    }
    for (const auto& server : servers) {
        std::cout << "READY " << server->ProcessId() << ' ' << server->BindPort() << ' '
                  << server->GetRpcLoginPassword() << std::endl;
    }
    // The launchers keep serving (their processes' output read, restarts) while the input is open.
    std::thread([] {
        while (std::getchar() != EOF) {
        }
        std::abort();
    }).detach();
    return QCoreApplication::exec();
}
