/*
 * Runs a launcher program as a child process and keeps what it reports. The constructor fills a
 * private data folder, starts the program and blocks until one line of JSON arrives on its
 * standard output; that object becomes endpoints_, which Endpoint, NodePid and Control read from
 * then on. Commands go as HTTP posts to the "control" endpoint, while closing the child's input
 * asks it to end. The process checks read /proc, so they need Linux.
 */
#include "chains/ChainProcess.h"

#include "chains/HttpJson.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

#include <stdexcept>

namespace velkor::test {

QString TestChainProgram() {
    return QStringLiteral(VELKOR_TESTCHAIN_PROGRAM);
}

void CopyFolder(const QString& from, const QString& to) {
    const QDir source(from);
    if (!source.exists() || !QDir().mkpath(to)) {
        throw std::runtime_error("cannot copy " + from.toStdString() + " to " + to.toStdString());
    }
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // Parent folders are made for each file, so the copy does not depend on the order of the walk.
    // QFile::copy never overwrites: a file already present at the target ends the copy with a
    // throw.
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + "/" + source.relativeFilePath(path);
        const bool copied = it.fileInfo().isDir() ? QDir().mkpath(target)
                                                  : QDir().mkpath(QFileInfo(target).path()) && QFile::copy(path, target);
        if (!copied) {
            throw std::runtime_error("cannot copy " + path.toStdString() + " to " + target.toStdString());
        }
    }
}

namespace {

// The fields of /proc/PID/stat after the command name: state, parent, process group, ...; empty
// when the process is gone.
QList<QByteArray> StatFields(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The command name, in parentheses, may hold spaces and parentheses itself.
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    // Splitting after the last parenthesis keeps the positions fixed: "42 (a) b) S 1 42" gives
    // "S", "1", "42", so state is field 0 and process group field 2. A line without a parenthesis
    // gives the single field "?", which ProcessAlive counts as alive and ProcessGroupAlive passes
    // over.
    return close < 0 ? QList<QByteArray>{QByteArray("?")} : line.mid(close + 2).split(' ');
}

}  // namespace

bool ProcessAlive(qint64 pid) {
    // NodePid and LauncherPid give 0 when there is no process, so their results can be passed in
    // unchecked.
    if (pid <= 0) {
        return false;
    }
    // Z is a zombie, which has ended and only waits for its parent to collect it.
    const QList<QByteArray> fields = StatFields(pid);
    return !fields.isEmpty() && fields[0] != "Z";
}

bool ProcessGroupAlive(qint64 group) {
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number) {
            continue;
        }
        const QList<QByteArray> fields = StatFields(pid);
        // A process may end between the listing and the read; its list is then empty, and the size
        // test keeps fields[2] in range.
        if (fields.size() > 2 && fields[0] != "Z" && fields[2].toLongLong() == group) {
            return true;
        }
    }
    return false;
}

// A throw in here skips the destructor, so the failures after a successful start call Stop
// themselves; otherwise QProcess would kill the launcher without first letting it stop its node.
ChainProcess::ChainProcess(const QString& kind, const QStringList& extraArgs, int readyTimeoutMs, const QString& seed)
    : process_(std::make_unique<QProcess>()) {
    if (!dir_.isValid()) {
        throw std::runtime_error("cannot make a data folder for the chain");
    }
    if (!seed.isEmpty()) {
        CopyFolder(seed, dir_.filePath("chain"));
    }
    const QString program = TestChainProgram();
    if (!QFileInfo(program).isExecutable()) {
        throw std::runtime_error("missing " + program.toStdString() + ": run scripts/build-test-chains.sh");
    }
    // Standard output must carry the ready line alone, so error text goes to a file, which can
    // still be read once the launcher has ended.
    process_->setStandardErrorFile(dir_.filePath("launcher.err"));
    QStringList args{kind, "--dir", dir_.filePath("chain"), "--stop-on-eof",
                     "--timeout", QStringLiteral("%1ms").arg(readyTimeoutMs)};
    args += extraArgs;
    process_->start(program, args);
    if (!process_->waitForStarted(10000)) {
        throw std::runtime_error("cannot start " + program.toStdString());
    }
    // The launcher enforces the node's own bound; this one covers a launcher that hangs.
    QDeadlineTimer deadline(readyTimeoutMs + 15000);
    QByteArray line;
    // A complete line is looked for before the state, so one printed just before the launcher
    // exits is still taken. Waiting in slices of 200 ms lets the state and the deadline be checked
    // again while nothing arrives.
    while (!process_->canReadLine()) {
        if (process_->state() == QProcess::NotRunning || deadline.hasExpired()) {
            // Ending the launcher first means its error file is complete when read.
            Stop(5000);
            QFile err(dir_.filePath("launcher.err"));
            err.open(QIODevice::ReadOnly);
            throw std::runtime_error("chain " + kind.toStdString() + " did not start: " +
                                     err.readAll().trimmed().toStdString());
        }
        process_->waitForReadyRead(200);
    }
    line = process_->readLine();
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    if (!doc.isObject()) {
        Stop(5000);
        throw std::runtime_error("unreadable ready line from the launcher: " + line.toStdString());
    }
    endpoints_ = doc.object();
}

ChainProcess::~ChainProcess() {
    Stop();
}

QString ChainProcess::Endpoint(const QString& key) const {
    const QJsonValue v = endpoints_.value(key);
    // A missing key and a value that is not text, such as a number, both end here.
    if (!v.isString()) {
        throw std::runtime_error("the chain has no endpoint " + key.toStdString());
    }
    return v.toString();
}

qint64 ChainProcess::NodePid() const {
    return endpoints_.value("node_pid").toInteger();
}

qint64 ChainProcess::LauncherPid() const {
    return process_ ? process_->processId() : 0;
}

QJsonValue ChainProcess::Control(const QString& method, const QJsonObject& params) const {
    const QJsonObject reply = PostJson(Endpoint("control"), QJsonObject{{"method", method}, {"params", params}});
    // The mere presence of "error" counts as failure, whatever its value. A reply with neither key
    // returns an undefined value, which toInt() and toString() in the callers turn into 0 or empty
    // text.
    if (reply.contains("error")) {
        throw std::runtime_error(method.toStdString() + ": " + reply.value("error").toString().toStdString());
    }
    return reply.value("result");
}

bool ChainProcess::Stop(int timeoutMs) {
    if (!process_ || process_->state() == QProcess::NotRunning) {
        return true;
    }
    // End of input is the launcher's signal to stop its node and exit.
    process_->closeWriteChannel();
    if (process_->waitForFinished(timeoutMs)) {
        return true;
    }
    process_->kill();
    // Waits for the killed process to be collected, so a call can block for timeoutMs plus 5
    // seconds.
    process_->waitForFinished(5000);
    return false;
}

}  // namespace velkor::test
