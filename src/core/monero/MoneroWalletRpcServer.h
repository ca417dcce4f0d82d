#pragma once

#include "app/config/ServerSettings.h"
#include "common/IService.h"

#include <QObject>
#include <QProcess>
#include <QSslCertificate>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QNetworkAccessManager;

namespace velkor::config {
class IConfigurator;
}
namespace velkor::core::misc {
class RestartHelper;
}

namespace velkor::core::monero {

// One monero-wallet-rpc child process bound to 127.0.0.1 at the bind port, pointed at the chosen
// daemon node, restarted 3 s after it dies while started. Its login never appears on a command
// line: it goes to a config file that only the user may read. The child ends with the program,
// however the program ends. Every child is also recorded in a pid file so that a later run ends
// exactly its own leftovers (those of older versions, which did not end with the program).
class MoneroWalletRpcServer : public QObject, public velkor::common::IService {
    Q_OBJECT
    Q_INTERFACES(velkor::common::IService)

public:
    MoneroWalletRpcServer(const std::string& wallet_id, const std::string& settings_name,
                          velkor::config::IConfigurator* configurator, uint64_t bind_port, QObject* parent);
    ~MoneroWalletRpcServer() override;

    // Ends the wallet-rpc processes that earlier runs of wallet `wallet_id` started and left
    // behind, as listed in the pid file shared by every wallet of this data folder; an entry whose
    // process is no longer that program in that wallet folder is skipped. A running process of
    // another wallet (another copy of the program) stays, and stays listed. Without a wallet id,
    // every listed process is ended.
    static void KillRunningProcesses(const std::string& wallet_id = std::string());
    // The user name of the process's login; the password is GetRpcLoginPassword.
    static constexpr const char* kRpcLoginUser = "monero";
    // How long a call of this program to its own wallet-rpc is waited for. The process serves one
    // call at a time, and every wallet it opens or makes costs it a 4096-bit RSA key (see Start):
    // on a loaded machine a call waits minutes behind such work. A call given up is not withdrawn,
    // the process still does it, so giving up early and asking again only queues the same work
    // twice and the caller never catches up.
    static constexpr int64_t kCallWaitMs = 600000;
    // The program: `configured` when set (must be absolute), else monero/monero-wallet-rpc beside
    // this program, else the one on PATH; empty when none exists.
    static QString ProgramPath(const QString& configured = {});

    std::string ServiceName() const override;
    void Start() override;
    // Asks the wallet to store and exit (stop_wallet), kills the process only when it has not
    // ended within the grace time. Does not block.
    void Stop() override;
    // Asks the process to store its wallet and exit, without waiting and without an event loop
    // (the termination signal); the destructor waits for the exit. Ends several wallet processes
    // at the same time when the program closes. The process gets the signal once: a second one
    // while it ends makes it abort, and a later Stop sends it nothing more.
    void Terminate();
    void Restart() override;

    virtual std::vector<QUrl> GetNodeAddresses() const;
    virtual std::optional<QUrl> GetCurrentNodeUrl() const;
    void SetNodeIndex(int index);
    // The certificate that this program verified for the current node (system authorities, the
    // configured CA files or a pin, and the host name), null for a node without TLS. The process
    // accepts only that certificate and the pinned ones: it neither takes the system authorities
    // alone nor checks a host name against a CA file. Applies from the next start; true when it
    // differs from the one held.
    bool SetDaemonCertificate(const QSslCertificate& certificate);
    std::string GetRpcLoginPassword();
    QString GetWalletDir() const;
    qint64 ProcessId() const;
    // The process is starting, running or ending.
    bool IsRunning() const { return process_->state() != QProcess::NotRunning; }
    // The port the process listens on: the configured one, or the free one Start took instead
    // when another program held it. Any thread.
    uint64_t BindPort() const { return bind_port_.load(); }
    // Grace time of Stop before the kill, in milliseconds.
    int stop_grace_ms = 20000;

Q_SIGNALS:
    void Started() override;
    void Stopped() override;
    void ServiceStateChanged(velkor::common::IService::ServiceState state) override;
    void ServiceNotification(velkor::common::NotificationType type, QString msg) override;
    // Start found `configured` held by another program on 127.0.0.1 and took the free port `used`.
    void PortTaken(quint16 configured, quint16 used);

private Q_SLOTS:
    void OnProcessStarted();
    void OnProcessFinished(int exit_code, QProcess::ExitStatus exit_status);
    void OnProcessErrorOccurred(QProcess::ProcessError error);
    void OnProcessReadyRead();

private:
    QString ConfigFilePath() const;
    bool WriteConfigFile();
    void RemoveConfigFile() const;
    void KillNow();
    // Keeps the bind port while it can be bound on 127.0.0.1, else takes a free one; false when
    // no port can be bound at all.
    bool TakeFreePort();

    std::string wallet_id_;
    std::string settings_name_;
    std::atomic<uint64_t> bind_port_;
    bool testnet_ = false;
    std::optional<velkor::config::ServerSettings> settings_;
    QString program_path_;
    velkor::core::misc::RestartHelper* restart_helper_;
    QProcess* process_;
    QNetworkAccessManager* network_ = nullptr;
    std::optional<std::string> rpc_login_password_;
    mutable int node_index_ = -1;
    QSslCertificate daemon_certificate_;
    qint64 child_pid_ = 0;
    // Set by Restart of a live process: start again once it has ended.
    bool start_when_finished_ = false;
    // The process that Terminate signalled; it is asked nothing more.
    qint64 terminated_pid_ = 0;
    // The process this program asked to end (Stop, Terminate or a kill of its own): its end by a
    // signal is the end asked for, not a crash.
    qint64 stop_asked_pid_ = 0;
};

}  // namespace velkor::core::monero
