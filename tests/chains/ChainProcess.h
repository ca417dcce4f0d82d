#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace velkor::test {

// One run of the chain launcher (velkor-testchain) with a private data folder. The constructor
// returns once the chain answers; the destructor stops it. Every failure throws
// std::runtime_error with the launcher's own error text.
class ChainProcess {
public:
    // Starts `velkor-testchain <kind> <extraArgs>` and waits at most readyTimeoutMs for it to be
    // ready. A `seed` folder is copied into the chain's data folder first: the node starts on the
    // chain stored there.
    ChainProcess(const QString& kind, const QStringList& extraArgs = {}, int readyTimeoutMs = 120000,
                 const QString& seed = {});
    ~ChainProcess();
    ChainProcess(const ChainProcess&) = delete;
    ChainProcess& operator=(const ChainProcess&) = delete;

    // The ready line: endpoints and facts the launcher printed ("control", "rpc", ...).
    const QJsonObject& Endpoints() const { return endpoints_; }
    // One endpoint as text; throws when the launcher did not print it.
    QString Endpoint(const QString& key) const;
    // Process id of the node the launcher started (0 when the chain runs inside the launcher).
    qint64 NodePid() const;
    qint64 LauncherPid() const;
    QString DataDir() const { return dir_.path(); }

    // Calls a control method of the launcher; returns its result, throws its error text.
    QJsonValue Control(const QString& method, const QJsonObject& params = {}) const;

    // Stops the chain and waits until the launcher has ended (it stops its node first); kills
    // it when it takes longer than timeoutMs. Returns true when it ended by itself. Idempotent.
    bool Stop(int timeoutMs = 30000);

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    QJsonObject endpoints_;
};

// Copies the folder `from` with all it holds to `to` (made when missing); throws on failure.
void CopyFolder(const QString& from, const QString& to);

// Whether a process with this id still exists (zombies of other parents count as gone).
bool ProcessAlive(qint64 pid);
// Whether a process of the process group `group` still exists, zombies counting as gone.
bool ProcessGroupAlive(qint64 group);

// Path of the launcher program in this build.
QString TestChainProgram();

}  // namespace velkor::test
