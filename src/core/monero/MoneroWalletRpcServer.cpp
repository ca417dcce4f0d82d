#include "core/monero/MoneroWalletRpcServer.h"

#include "app/config/VelkorConfigurator.h"
#include "app/utils/ChildProcesses.h"
#include "app/utils/Context.h"
#include "app/utils/FileSystem.h"
#include "app/utils/Log.h"
#include "app/utils/TextUtils.h"
#include "core/network/RestartHelper.h"
#include "core/private/crypto/Crypto.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>

#include <QAuthenticator>
#include <QCryptographicHash>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace velkor::core::monero {
namespace {

constexpr int kRestartDelayMs = 3000;
// The only address the wallet process's RPC port listens on: never reachable from elsewhere.
constexpr const char* kRpcBindIp = "127.0.0.1";
constexpr qint64 kLogFileBytes = 10'000'000;

QString PidFilePath() {
    return QDir(velkor::filesystem::GetAppDataPath()).filePath(QStringLiteral("monero-wallet-rpc.pids"));
}

// Lines of the pid file: pid, program and wallet folder, separated by tabs.
struct PidEntry {
    qint64 pid = 0;
    QString program;
    QString wallet_dir;
};

std::vector<PidEntry> ReadPidFile() {
    std::vector<PidEntry> entries;
    QFile file(PidFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return entries;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 3) {
            continue;
        }
        bool ok = false;
        const qint64 pid = fields[0].toLongLong(&ok);
        if (ok && pid > 1) {
            entries.push_back({pid, QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2])});
        }
    }
    return entries;
}

void WritePidFile(const std::vector<PidEntry>& entries) {
    velkor::filesystem::EnsureAppDataPath();
    QSaveFile file(PidFilePath());
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    for (const PidEntry& entry : entries) {
        file.write(QByteArray::number(entry.pid) + '\t' + entry.program.toUtf8() + '\t' + entry.wallet_dir.toUtf8() +
                   '\n');
    }
    if (file.commit()) {
        velkor::filesystem::File::RestrictToOwner(PidFilePath());
    }
}

// True when the process `pid` still runs `program` on `wallet_dir`: a pid reused by another
// program, or a copy that serves another wallet, is never ended.
bool IsOurChild(const PidEntry& entry) {
#ifdef Q_OS_LINUX
    const QString proc = QStringLiteral("/proc/%1").arg(entry.pid);
    if (QFileInfo(proc + "/exe").canonicalFilePath() != QFileInfo(entry.program).canonicalFilePath()) {
        return false;
    }
    QFile cmdline(proc + "/cmdline");
    if (!cmdline.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QList<QByteArray> args = cmdline.readAll().split('\0');
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--wallet-dir" && QString::fromUtf8(args[i + 1]) == entry.wallet_dir) {
            return true;
        }
    }
    return false;
#else
    Q_UNUSED(entry);
    return false;
#endif
}

}  // namespace

MoneroWalletRpcServer::MoneroWalletRpcServer(const std::string& wallet_id, const std::string& settings_name,
                                             velkor::config::IConfigurator* configurator, uint64_t bind_port,
                                             QObject* parent)
    : QObject(parent),
      wallet_id_(wallet_id),
      settings_name_(settings_name),
      bind_port_(bind_port),
      restart_helper_(new velkor::core::misc::RestartHelper(this)),
      process_(new QProcess(this)) {
    nlohmann::json config;
    if (configurator == nullptr || !configurator->GetConfig(config)) {
        return;
    }
    testnet_ = velkor::config::VelkorConfigurator::GetNetType(config, "testnet") == "testnet";
    settings_ = velkor::config::VelkorConfigurator::GetServerSettings(config, settings_name_);
    if (!settings_) {
        return;
    }
    QString configured;
    if (const auto it = config.find("monero-wallet-rpc-path"); it != config.end() && it->is_string()) {
        configured = QString::fromStdString(it->get<std::string>());
    }
    program_path_ = ProgramPath(configured);

    connect(process_, &QProcess::started, this, &MoneroWalletRpcServer::OnProcessStarted);
    connect(process_, &QProcess::finished, this, &MoneroWalletRpcServer::OnProcessFinished);
    connect(process_, &QProcess::errorOccurred, this, &MoneroWalletRpcServer::OnProcessErrorOccurred);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    connect(process_, &QProcess::readyReadStandardOutput, this, &MoneroWalletRpcServer::OnProcessReadyRead);

    velkor::filesystem::EnsureWalletsPath(wallet_id_, testnet_);
    velkor::filesystem::GetContext()->dir.MakePath(GetWalletDir());
    // The process ends with the program, however the program ends: one left running would keep
    // the wallet open and its port taken until the next start of this wallet, or for ever. It gets
    // the termination signal, on which it stores its wallet and exits within seconds. The wallet
    // files and logs it writes are its owner's alone.
    velkor::utils::EndWithProgram(*process_, SIGTERM, [] {
#ifdef Q_OS_UNIX
        ::umask(077);
#endif
    });

    connect(this, &MoneroWalletRpcServer::Started, restart_helper_, &velkor::core::misc::RestartHelper::OnStarted,
            Qt::QueuedConnection);
    connect(this, &MoneroWalletRpcServer::Stopped, restart_helper_, &velkor::core::misc::RestartHelper::OnStopped,
            Qt::QueuedConnection);
    connect(restart_helper_, &velkor::core::misc::RestartHelper::Restart, this, &MoneroWalletRpcServer::Restart,
            Qt::QueuedConnection);
    restart_helper_->delay = kRestartDelayMs;
}

MoneroWalletRpcServer::~MoneroWalletRpcServer() {
    VLOG_VERBOSE(log::MoneroWalletRpcServer) << "Destroying";
    restart_helper_->enabled = false;
    if (process_->state() != QProcess::NotRunning) {
        // No event loop runs any more to carry stop_wallet's login exchange; the termination
        // signal makes the process store its wallet and exit too. The kill is the last resort.
        Terminate();
        if (!process_->waitForFinished(std::min(stop_grace_ms, 10000))) {
            KillNow();
        }
    }
    RemoveConfigFile();
}

QString MoneroWalletRpcServer::ProgramPath(const QString& configured) {
    if (!configured.isEmpty()) {
        const QFileInfo info(configured);
        return info.isAbsolute() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath("monero/monero-wallet-rpc"));
    if (beside.isExecutable()) {
        return beside.absoluteFilePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("monero-wallet-rpc"));
}

void MoneroWalletRpcServer::KillRunningProcesses(const std::string& wallet_id) {
    const std::vector<PidEntry> entries = ReadPidFile();
    // Another copy of the program that shares this data folder lists its own processes here: one
    // serving another wallet is that copy's and goes on running (a wallet is open in one copy at a
    // time, so a process in this wallet's folder is a leftover).
    const QString own = wallet_id.empty() ? QString()
                                          : QDir::toNativeSeparators(QDir(velkor::filesystem::GetAppDataPath())
                                                                         .filePath(QString::fromStdString(wallet_id)) +
                                                                     QDir::separator());
    std::vector<PidEntry> kept;
    for (const PidEntry& entry : entries) {
        const bool ours = IsOurChild(entry);
        if (!own.isEmpty() && !QDir::toNativeSeparators(entry.wallet_dir).startsWith(own)) {
            if (ours) {
                kept.push_back(entry);
            }
            continue;
        }
#ifdef Q_OS_UNIX
        if (ours) {
            VLOG_VERBOSE(log::MoneroWalletRpcServer) << "Ending stale process " << entry.pid;
            ::kill(static_cast<pid_t>(entry.pid), SIGKILL);
        }
#endif
    }
    // A file that lists no process has nothing to forget: rewriting it (a synced write) was a
    // wait on the disk for the GUI thread at every opening of a wallet.
    if (kept.size() != entries.size()) {
        WritePidFile(kept);
    }
}

std::string MoneroWalletRpcServer::ServiceName() const {
    return "monero-wallet-rpc-server";
}

std::vector<QUrl> MoneroWalletRpcServer::GetNodeAddresses() const {
    if (!settings_ || settings_->nodes.empty()) {
        VLOG_ERROR(log::MoneroWalletRpcServer) << "Invalid node addresses";
        return {};
    }
    return settings_->nodes;
}

std::optional<QUrl> MoneroWalletRpcServer::GetCurrentNodeUrl() const {
    const std::vector<QUrl> nodes = GetNodeAddresses();
    if (nodes.empty() || node_index_ == -1) {
        return std::nullopt;
    }
    if (node_index_ < 0 || static_cast<std::size_t>(node_index_) >= nodes.size()) {
        node_index_ = 0;
    }
    return nodes[static_cast<std::size_t>(node_index_)];
}

void MoneroWalletRpcServer::SetNodeIndex(int index) {
    node_index_ = index;
}

bool MoneroWalletRpcServer::SetDaemonCertificate(const QSslCertificate& certificate) {
    if (certificate == daemon_certificate_) {
        return false;
    }
    daemon_certificate_ = certificate;
    return true;
}

std::string MoneroWalletRpcServer::GetRpcLoginPassword() {
    if (!rpc_login_password_) {
        rpc_login_password_ = velkor::utils::ToHex(velkor::core::crypto::RandomBytes(32));
    }
    return *rpc_login_password_;
}

QString MoneroWalletRpcServer::GetWalletDir() const {
    return QDir::toNativeSeparators(velkor::filesystem::GetWalletsPath(wallet_id_, testnet_) + "/monero");
}

qint64 MoneroWalletRpcServer::ProcessId() const {
    return process_->processId();
}

QString MoneroWalletRpcServer::ConfigFilePath() const {
    return QDir(GetWalletDir()).filePath(QStringLiteral("wallet-rpc-%1.conf").arg(bind_port_));
}

bool MoneroWalletRpcServer::WriteConfigFile() {
    RemoveConfigFile();
    QFile file(ConfigFilePath());
    // Created readable by the user only: the file holds the login.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    const QByteArray line = "rpc-login=" + QByteArray(kRpcLoginUser) + ':' + QByteArray::fromStdString(GetRpcLoginPassword()) + '\n';
    return file.write(line) == line.size() && file.flush();
}

void MoneroWalletRpcServer::RemoveConfigFile() const {
    if (!GetWalletDir().isEmpty()) {
        QFile::remove(ConfigFilePath());
    }
}

void MoneroWalletRpcServer::Start() {
    if (process_->state() != QProcess::NotRunning) {
        return;
    }
    VLOG_VERBOSE(log::MoneroWalletRpcServer) << "Start";
    const std::optional<QUrl> node = GetCurrentNodeUrl();
    if (!node) {
        VLOG_ERROR(log::MoneroWalletRpcServer) << "Invalid node URL";
        return;
    }
    if (program_path_.isEmpty()) {
        VLOG_ERROR(log::MoneroWalletRpcServer) << "monero-wallet-rpc not found";
        return;
    }
    if (!TakeFreePort()) {
        VLOG_ERROR(log::MoneroWalletRpcServer) << "No free port on " << kRpcBindIp << " for the wallet-rpc";
        return;
    }
    if (!WriteConfigFile()) {
        VLOG_ERROR(log::MoneroWalletRpcServer) << "Failed to write the wallet-rpc config file";
        return;
    }
    const bool tls = node->scheme() == QLatin1String("https");
    const int port = node->port(tls ? 443 : 80);
    QStringList arguments = {"--rpc-bind-ip", kRpcBindIp, "--rpc-bind-port", QString::number(bind_port_),
                             "--config-file", ConfigFilePath(), "--wallet-dir", GetWalletDir(),
                             "--daemon-address", node->host(QUrl::FullyDecoded) + ':' + QString::number(port),
                             "--non-interactive",
                             // Its log goes beside its wallets, bounded: by default it is written
                             // beside the program (not writable for a user, shared by every wallet
                             // process of the machine) and kept up to 50 files of 100 MB.
                             "--log-file", QDir(GetWalletDir()).filePath(QStringLiteral("monero-wallet-rpc.log")),
                             "--max-log-file-size", QString::number(kLogFileBytes), "--max-log-files", "2"};
    // The process's own RPC port listens on loopback only and this program speaks plain HTTP to
    // it: a TLS certificate made at every start would only cost a second of CPU. The connection
    // to the daemon, which may leave the machine, keeps its TLS (below).
    arguments << "--rpc-ssl" << "disabled";
    if (tls) {
        // The process is told exactly which certificates to accept: those pinned for the node and
        // the one this program verified. A CA file would let it accept any certificate of that
        // CA, whatever host name it carries, and the system authorities alone it refuses.
        arguments << "--daemon-ssl" << "enabled";
        QStringList prints;
        for (const std::string& print : settings_->cert_sha256) {
            prints << QString::fromStdString(print);
        }
        if (!daemon_certificate_.isNull()) {
            prints << QString::fromLatin1(daemon_certificate_.digest(QCryptographicHash::Sha256).toHex());
        }
        if (prints.isEmpty()) {
            VLOG_WARN(log::MoneroWalletRpcServer) << "No verified certificate of the node yet: the wallet cannot open";
        }
        for (const QString& print : prints) {
            arguments << "--daemon-ssl-allowed-fingerprints" << print;
        }
    } else {
        // Still, the process makes a 4096-bit RSA key (about two seconds of CPU) for every wallet
        // it opens or makes: each wallet sets up the client of its messaging option
        // (--bitmessage-address) with TLS on "autodetect" and no key, whatever the daemon and RPC
        // options say. Callers therefore skip the opens they can (MoneroWallet, MoneroAccount).
        arguments << "--daemon-ssl" << "disabled";
    }
    if (testnet_) {
        arguments << "--testnet";
    }
    const QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr && QThread::currentThread() != application->thread()) {
        // The parent-death signal follows the thread that starts the process: this one's end
        // would end the process while the program runs on.
        VLOG_ERROR(log::MoneroWalletRpcServer) << "Started off the main thread: ends with this thread";
    }
    restart_helper_->enabled = true;
    process_->start(program_path_, arguments, QIODevice::ReadWrite);
}

bool MoneroWalletRpcServer::TakeFreePort() {
    const uint64_t current = bind_port_.load();
    if (current > 0 && current <= 65535) {
        QTcpServer probe;
        if (probe.listen(QHostAddress(QString::fromLatin1(kRpcBindIp)), static_cast<quint16>(current))) {
            return true;
        }
    }
    // Held by another program, often another copy of this one with the same configuration: the
    // process could not listen and the wallet would stay offline. The system names a free port,
    // which this process keeps while it stays free.
    QTcpServer probe;
    if (!probe.listen(QHostAddress(QString::fromLatin1(kRpcBindIp)), 0)) {
        return false;
    }
    const quint16 chosen = probe.serverPort();
    probe.close();
    // The config file is named by the port.
    RemoveConfigFile();
    bind_port_ = chosen;
    VLOG_WARN(log::MoneroWalletRpcServer) << "Port " << current << " on " << kRpcBindIp
                                          << " is in use by another program; the wallet-rpc listens on port " << chosen;
    if (current != 0) {
        Q_EMIT PortTaken(static_cast<quint16>(std::min<uint64_t>(current, 65535)), chosen);
    }
    return true;
}

void MoneroWalletRpcServer::Stop() {
    start_when_finished_ = false;
    if (process_->state() == QProcess::NotRunning) {
        return;
    }
    if (terminated_pid_ != 0 && process_->processId() == terminated_pid_) {
        // Already ending on the termination signal: stop_wallet on top of it would stop it twice.
        return;
    }
    VLOG_VERBOSE(log::MoneroWalletRpcServer) << "Stop";
    restart_helper_->enabled = false;
    stop_asked_pid_ = process_->processId();
    if (network_ == nullptr) {
        network_ = new QNetworkAccessManager(this);
        connect(network_, &QNetworkAccessManager::authenticationRequired, this,
                [this](QNetworkReply*, QAuthenticator* auth) {
                    auth->setUser(kRpcLoginUser);
                    auth->setPassword(QString::fromStdString(GetRpcLoginPassword()));
                });
    }
    // stop_wallet stores the wallet before the process exits; the kill is only for a process
    // that does not answer in time.
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/json_rpc").arg(bind_port_)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const QJsonObject body{{"jsonrpc", "2.0"}, {"id", "0"}, {"method", "stop_wallet"}};
    QNetworkReply* reply = network_->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    const qint64 pid = process_->processId();
    connect(reply, &QNetworkReply::finished, this, [this, reply, pid] {
        reply->deleteLater();
        // A refusal (no wallet open) leaves nothing to store: end the process now.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        if (answer.contains("error") && process_->state() != QProcess::NotRunning && process_->processId() == pid) {
            process_->kill();
        }
    });
    QTimer::singleShot(stop_grace_ms, this, [this, pid] {
        if (process_->state() != QProcess::NotRunning && process_->processId() == pid) {
            VLOG_WARN(log::MoneroWalletRpcServer) << "Monero RPC process did not stop in time, killing it";
            process_->kill();
        }
    });
}

void MoneroWalletRpcServer::Terminate() {
    restart_helper_->enabled = false;
    start_when_finished_ = false;
    if (process_->state() == QProcess::NotRunning || process_->processId() == terminated_pid_) {
        return;
    }
    // Signalled once only: a process that gets a second termination signal while it stores its
    // wallet and shuts down aborts half-way (seen with monero-wallet-rpc 0.18).
    terminated_pid_ = process_->processId();
    stop_asked_pid_ = terminated_pid_;
    process_->terminate();
}

void MoneroWalletRpcServer::KillNow() {
    stop_asked_pid_ = process_->processId();
    process_->kill();
    process_->waitForFinished(5000);
}

void MoneroWalletRpcServer::Restart() {
    VLOG_VERBOSE(log::MoneroWalletRpcServer) << "Restart";
    if (process_->state() == QProcess::NotRunning) {
        Start();
        return;
    }
    if (process_->processId() == terminated_pid_) {
        return;  // ending for good
    }
    // A restart of a live process waits for it to end, so both never hold the wallet at once.
    // A Stop before that end cancels the start.
    Stop();
    start_when_finished_ = true;
}

void MoneroWalletRpcServer::OnProcessStarted() {
    VLOG_VERBOSE(log::MoneroWalletRpcServer) << "Monero RPC server started";
    std::vector<PidEntry> entries = ReadPidFile();
    child_pid_ = process_->processId();
    entries.push_back({child_pid_, program_path_, GetWalletDir()});
    WritePidFile(entries);
    SetServiceState(ServiceState::Started);
}

void MoneroWalletRpcServer::OnProcessFinished(int exit_code, QProcess::ExitStatus exit_status) {
    VLOG_VERBOSE(log::MoneroWalletRpcServer)
        << "Monero RPC process finished: " << exit_code << ", "
        << QMetaEnum::fromType<QProcess::ExitStatus>().valueToKey(exit_status);
    std::vector<PidEntry> entries = ReadPidFile();
    std::erase_if(entries, [this](const PidEntry& entry) { return entry.pid == child_pid_; });
    WritePidFile(entries);
    if (!restart_helper_->enabled) {
        RemoveConfigFile();
    }
    // The Stopped signal reaches the restart helper, which restarts the process while enabled.
    SetServiceState(ServiceState::Stopped);
    if (start_when_finished_) {
        start_when_finished_ = false;
        Start();
    }
}

void MoneroWalletRpcServer::OnProcessErrorOccurred(QProcess::ProcessError error) {
    // A process killed on our own request ends by a signal, which QProcess reports as a crash.
    if (error == QProcess::Crashed && child_pid_ != 0 && child_pid_ == stop_asked_pid_) {
        VLOG_INFO(log::MoneroWalletRpcServer) << "Monero RPC process " << child_pid_ << " ended by a signal as asked";
        return;
    }
    VLOG_ERROR(log::MoneroWalletRpcServer) << "Monero RPC process error occurred: "
                                           << QMetaEnum::fromType<QProcess::ProcessError>().valueToKey(error) << " "
                                           << process_->errorString().toStdString();
    if (error == QProcess::FailedToStart) {
        restart_helper_->OnStopped();
    }
}

void MoneroWalletRpcServer::OnProcessReadyRead() {
    VLOG_VERBOSE(log::MoneroWalletRpcServer) << "Monero RPC process output: "
                                             << process_->readAllStandardOutput().toStdString();
}

}  // namespace velkor::core::monero

#include "moc_MoneroWalletRpcServer.cpp"
