// A save that replaces a file is reported done only when every step that makes it durable
// succeeded: each write, sync and rename of it is failed in turn (as on a full disk or a failing
// device) in a process of its own, which must report the failure and leave the old text or the
// new one, never a mix. Only a repeated sync of data that an earlier sync has already put on the
// disk may fail without harm.
#include "common/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct Save {
    int code = -1;
    QByteArray text;  // the file afterwards
};

Save SaveUnderShim(const QString& folder, long failAt, const QString& traceFile) {
    const QString path = folder + "/wallets.data";
    QFile old(path);
    EXPECT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old text");
    old.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", VELKOR_CRASH_SHIM);
    env.insert("VELKOR_CRASH_ROOT", folder);
    env.insert("VELKOR_CRASH_AT", QString::number(failAt));
    env.insert("VELKOR_CRASH_MODE", "fail");
    env.insert("VELKOR_CRASH_TRACE_FILE", traceFile);
    const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "verify_asan_link_order=0");
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(VELKOR_FILE_SAVE_PROBE, {path, "new text"});
    Save save;
    if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit) {
        save.code = probe.exitCode();
    }
    QFile after(path);
    if (after.open(QIODevice::ReadOnly)) {
        save.text = after.readAll();
    }
    return save;
}

TEST(FileSaves, ASaveIsReportedDoneOnlyWhenEveryWriteSyncAndRenameOfItSucceeded) {
    const QString folder = velkor::test::TemporaryHome() + "/saves";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString traceFile = velkor::test::TemporaryHome() + "/points";

    const Save clean = SaveUnderShim(folder, 0, traceFile);
    EXPECT_EQ(clean.code, 0);
    EXPECT_EQ(clean.text, "new text");
    QFile trace(traceFile);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QList<QByteArray> kinds = trace.readAll().trimmed().split('\n');
    for (const char* kind : {"write", "sync", "rename", "dirsync"}) {
        EXPECT_TRUE(kinds.contains(kind)) << kind;
    }

    bool synced = false;  // the data written so far is on the disk
    for (int at = 1; at <= int(kinds.size()); ++at) {
        const QByteArray& kind = kinds.at(at - 1);
        SCOPED_TRACE(QString("failed at %1, a %2").arg(at).arg(QString::fromLatin1(kind)).toStdString());
        const Save failed = SaveUnderShim(folder, at, traceFile + "-failed");
        if (!(kind == "sync" && synced)) {
            EXPECT_EQ(failed.code, 3);
        }
        synced = kind == "sync" || (synced && kind != "write");
        if (failed.code == 0) {
            EXPECT_EQ(failed.text, "new text");
        } else {
            EXPECT_TRUE(failed.text == "old text" || failed.text == "new text") << failed.text.toStdString();
        }
        // A failed save leaves no temporary file behind.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"wallets.data"});
    }
}

}  // namespace
