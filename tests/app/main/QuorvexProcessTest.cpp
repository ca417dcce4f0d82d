#include "common/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>
#include <iostream>
#include <memory>

namespace {

const QString kProgram = QStringLiteral(VELKOR_BINARY_DIR "/bin/quorvex");
const QString kUuid = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");

// One run of the program with its own application-data folder; the run-time folder (and so the
// lock files) is shared with every other run of the test.
class ProgramRun {
public:
    explicit ProgramRun(const QString& name, const std::optional<QString>& walletUuid = std::nullopt)
        : data_(velkor::test::TemporaryHome() + "/" + name) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", data_);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DEV_QUORVEX_LAST_WALLET_UUID");
        if (walletUuid) {
            env.insert("DEV_QUORVEX_LAST_WALLET_UUID", *walletUuid);
        }
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
    }

    ~ProgramRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    void Start() {
        clock_.start();
        process_.start(kProgram, {});
    }

    QString LogFolder() const { return data_ + "/Orvelle/Quorvex/logs"; }

    // True once the program holds its lock and has set up logging (the application object exists).
    bool WaitUntilUp(int timeoutMs = 15000) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            if (QDir(LogFolder()).entryList(QDir::Files).size() == 15) {
                return true;
            }
            if (process_.state() == QProcess::NotRunning || process_.waitForFinished(50)) {
                return false;
            }
        }
        return false;
    }

    // Exit code after the program ended by itself, or -1 when it was still running after the time.
    int WaitForExit(int timeoutMs) {
        if (!process_.waitForFinished(timeoutMs)) {
            return -1;
        }
        elapsed_ = clock_.elapsed();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -2;
    }

    // Asks for an orderly quit (SIGTERM) and answers the exit code.
    int Quit() {
        process_.terminate();
        return WaitForExit(10000);
    }

    bool Running() const { return process_.state() == QProcess::Running; }
    qint64 ElapsedMs() const { return elapsed_; }
    qint64 Pid() const { return process_.processId(); }

private:
    QString data_;
    QProcess process_;
    QElapsedTimer clock_;
    qint64 elapsed_ = -1;
};

// Lock files live in the user's run-time folder, which every run of this test shares.
QString LockFile(const QString& name) {
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).absoluteFilePath(name);
}

// User plus system CPU time of a process in clock ticks.
long CpuTicks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLong() + fields.value(12).toLong();  // utime, stime
}

double OneMinuteLoad() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : 0.0;
}

TEST(QuorvexProcess, StartsIdlesQuietlyAppendsToItsLogsAndQuitsInOrder) {
    // A log file of an earlier run must be appended to, never truncated.
    ProgramRun run("first");
    ASSERT_TRUE(QDir().mkpath(run.LogFolder()));
    QFile earlier(run.LogFolder() + "/quorvex.log");
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("line of an earlier run\n");
    earlier.close();

    run.Start();
    ASSERT_TRUE(run.WaitUntilUp());
    EXPECT_TRUE(QFile::exists(LockFile("orvelle-quorvex.lock")));

    // Start-up has ended once the process stops using CPU for half a second.
    for (int i = 0; i < 20; ++i) {
        const long ticks = CpuTicks(run.Pid());
        QThread::msleep(500);
        if (CpuTicks(run.Pid()) == ticks) {
            break;
        }
    }
    const long before = CpuTicks(run.Pid());
    QThread::sleep(2);
    const long used = CpuTicks(run.Pid()) - before;
    ASSERT_GE(before, 0);
    EXPECT_LE(used, sysconf(_SC_CLK_TCK) / 20) << used << " ticks in 2 s idle";  // below 2.5 % of a core

    EXPECT_EQ(run.Quit(), 0);
    EXPECT_FALSE(QFile::exists(LockFile("orvelle-quorvex.lock")));
    EXPECT_EQ(QDir(run.LogFolder()).entryList(QDir::Files).size(), 15);
    QFile log(run.LogFolder() + "/quorvex.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.startsWith("line of an earlier run\n"));
    // A first start has no wallets index and no wallet whose configuration it could read yet:
    // that is normal, and no error.
    EXPECT_FALSE(text.contains("wallets.data")) << text.toStdString();
    EXPECT_FALSE(text.contains(" ERROR ")) << text.toStdString();
}

TEST(QuorvexProcess, ASecondCopyForTheSameLockLeavesWithinOneSecondWithoutAWindow) {
    ProgramRun first("first");
    first.Start();
    ASSERT_TRUE(first.WaitUntilUp());

    ProgramRun second("second");
    second.Start();
    EXPECT_EQ(second.WaitForExit(5000), 1);
    // The copy waits 250 ms for the lock after the Qt start-up; on a machine loaded beyond its
    // cores, process start-up alone can stretch past a second, so the bound widens there.
    const qint64 bound = OneMinuteLoad() < QThread::idealThreadCount() ? 1000 : 3000;
    EXPECT_LT(second.ElapsedMs(), bound);
    std::cout << "second copy left after " << second.ElapsedMs() << " ms\n";
    // The application object, which sets up logging and opens the window, was never made.
    EXPECT_FALSE(QDir(second.LogFolder()).exists());
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(first.Quit(), 0);
}

TEST(QuorvexProcess, DifferentWalletUuidsRunSideBySideEachWithItsOwnLock) {
    // The text is taken as written: the same UUID in braces and upper case is another lock.
    const QString braced = "{" + kUuid.toUpper() + "}";
    const QString other = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");
    ProgramRun upper("upper", braced);
    ProgramRun lower("lower", kUuid);
    ProgramRun second("other", other);
    upper.Start();
    lower.Start();
    second.Start();
    ASSERT_TRUE(upper.WaitUntilUp());
    ASSERT_TRUE(lower.WaitUntilUp());
    ASSERT_TRUE(second.WaitUntilUp());
    EXPECT_TRUE(QFile::exists(LockFile("orvelle-quorvex-" + braced + ".lock")));
    EXPECT_TRUE(QFile::exists(LockFile("orvelle-quorvex-" + kUuid + ".lock")));
    EXPECT_TRUE(QFile::exists(LockFile("orvelle-quorvex-" + other + ".lock")));
    EXPECT_FALSE(QFile::exists(LockFile("orvelle-quorvex.lock")));
    EXPECT_EQ(upper.Quit(), 0);
    EXPECT_EQ(lower.Quit(), 0);
    EXPECT_EQ(second.Quit(), 0);
}

TEST(QuorvexProcess, NullOrForeignTextInTheVariableUsesThePlainLock) {
    ProgramRun nullUuid("null", QStringLiteral("00000000-0000-0000-0000-000000000000"));
    nullUuid.Start();
    ASSERT_TRUE(nullUuid.WaitUntilUp());
    EXPECT_TRUE(QFile::exists(LockFile("orvelle-quorvex.lock")));

    // Each of these competes for the same plain lock and so leaves at once.
    const QString texts[] = {QStringLiteral("not-a-uuid"), "{" + kUuid + "}/../escaped",
                             kUuid + "/../escaped"};
    int index = 0;
    for (const QString& text : texts) {
        ProgramRun other(QStringLiteral("other%1").arg(index++), text);
        other.Start();
        EXPECT_EQ(other.WaitForExit(5000), 1) << text.toStdString();
    }
    EXPECT_FALSE(QFile::exists(LockFile("orvelle-quorvex-{" + kUuid + "}")));
    EXPECT_FALSE(QFile::exists(LockFile("escaped.lock")));
    EXPECT_EQ(nullUuid.Quit(), 0);
}

}  // namespace
