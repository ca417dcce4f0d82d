/*
 * Checks how the name and the folder of the lock file are chosen. One test passes texts straight
 * to LockFileName; the others go through the process environment, which LockFilePath and
 * LockFolder read on their own. Those tests therefore set or unset variables step by step and put
 * them back at their end, because the environment is shared with whatever test runs next in the
 * same process.
 */
#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkor {
namespace {

// The uuid enters the name exactly as it was written, braces and upper case included, so two
// spellings of one uuid give two different names. Text that is not a whole, non-null uuid falls
// back to the plain name; this includes "/../../x" after a uuid, which would lead out of the lock
// folder if it were copied.
TEST(SingleInstance, LockFileNameTakesOnlyWholeNonNullUuids) {
    const QString plain = QStringLiteral("orvelle-quorvex.lock");
    const struct {
        const char* variable;
        const char* name;  // null: the plain name
    } cases[] = {
        {"", nullptr},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", "orvelle-quorvex-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0.lock"},
        {"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}",
         "orvelle-quorvex-{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}.lock"},
        {"00000000-0000-0000-0000-000000000000", nullptr},
        {"{00000000-0000-0000-0000-000000000000}", nullptr},
        {"not a uuid", nullptr},
        {"0f1e2d3c4b5a69788796a5b4c3d2e1f0", nullptr},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f", nullptr},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0\n", nullptr},
        {" 0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", nullptr},
        {"{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", nullptr},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}", nullptr},
        {"{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}/../../x", nullptr},
        {"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0/../../x", nullptr},
        {"0g1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0", nullptr},
    };
    for (const auto& c : cases) {
        const QString expected = c.name ? QString::fromLatin1(c.name) : plain;
        EXPECT_EQ(LockFileName(QString::fromLatin1(c.variable)), expected) << c.variable;
    }
}

TEST(SingleInstance, LockFilePathIsInTheUsersOwnRuntimeFolder) {
    // The test home's private run-time folder, never the temporary folder all users share.
    const QDir runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    ASSERT_FALSE(runtime.path().isEmpty());
    EXPECT_EQ(QDir(LockFolder()), runtime);
    EXPECT_NE(QDir(LockFolder()), QDir::temp());
    // The variable is read anew on each call: the three calls below give the plain name, the
    // uuid's name and the plain name again within one process.
    qputenv("DEV_QUORVEX_LAST_WALLET_UUID", "{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}/../../x");
    EXPECT_EQ(LockFilePath(), runtime.absoluteFilePath(QStringLiteral("orvelle-quorvex.lock")));
    qputenv("DEV_QUORVEX_LAST_WALLET_UUID", "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    EXPECT_EQ(LockFilePath(), runtime.absoluteFilePath(QStringLiteral(
                                  "orvelle-quorvex-0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0.lock")));
    qunsetenv("DEV_QUORVEX_LAST_WALLET_UUID");
    EXPECT_EQ(LockFilePath(), runtime.absoluteFilePath(QStringLiteral("orvelle-quorvex.lock")));
}

// Without a run-time folder the first choice is "quorvex-" plus the user's number in the temporary
// folder, for example quorvex-1000. If something other than this user's own real folder has that
// name, the cache folder is used.
TEST(SingleInstance, WithoutAUsableRuntimeFolderTheLockIsInAFolderOfTheUsersOwn) {
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    const passwd* user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/quorvex";
    const struct {
        const char* name;
        // Puts something in the way at `own`, this user's folder name in the shared temporary folder.
        std::function<void(const QString& own)> prepare;
        bool inTemporary;  // the lock ends up in that folder, else in the user's cache folder
        bool needsRoot = false;
    } cases[] = {
        {"nothing there yet", [](const QString&) {}, true},
        {"own folder left open to others",
         [](const QString& own) { ASSERT_TRUE(QDir().mkdir(own)); ASSERT_EQ(::chmod(own.toUtf8().constData(), 0777), 0); },
         true},
        {"a link in its place",
         [](const QString& own) {
             // The target is a good folder of this user, so a check that followed the link would
             // accept it; the link itself has to be noticed.
             ASSERT_TRUE(QDir().mkdir(own + "-target"));
             ASSERT_TRUE(QFile::link(own + "-target", own));
         },
         false},
        {"a file in its place",
         [](const QString& own) {
             QFile file(own);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         false},
        {"another user's folder (only checked as root, who can make one)",
         [](const QString& own) {
             ASSERT_TRUE(QDir().mkdir(own));
             ASSERT_EQ(::chown(own.toUtf8().constData(), 65534, 65534), 0);
         },
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A shared temporary folder in which the default run-time folder's name is already taken,
        // as when another user created it first.
        qputenv("TMPDIR", tmpBefore);
        // Created under the TMPDIR restored above. Otherwise it would be looked for inside the
        // previous pass's folder, which that pass's QTemporaryDir has removed.
        QTemporaryDir shared;
        ASSERT_TRUE(shared.isValid());
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", shared.path().toUtf8());
        // Without XDG_RUNTIME_DIR, Qt falls back to "runtime-" plus the user name in the temporary
        // folder. A plain file there leaves it without a run-time folder, which is checked below
        // before LockFolder is asked.
        QFile taken(shared.path() + "/runtime-" + QString::fromLocal8Bit(user->pw_name));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.close();
        ASSERT_TRUE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).isEmpty());
        const QString own = shared.path() + QString("/quorvex-%1").arg(geteuid());
        if (c.needsRoot && geteuid() != 0) {
            continue;
        }
        // A failed ASSERT inside `prepare` leaves only the lambda; the checks below still run.
        c.prepare(own);

        const QString folder = LockFolder();
        EXPECT_EQ(folder.toStdString(), (c.inTemporary ? own : cache).toStdString());
        const QFileInfo info(folder);
        EXPECT_TRUE(info.isDir() && !info.isSymLink());
        EXPECT_EQ(info.ownerId(), uint(geteuid()));
        // The case that starts with mode 0777 passes only if LockFolder takes the group's and
        // others' rights away.
        EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
        EXPECT_EQ(LockFilePath().toStdString(), QDir(folder).absoluteFilePath("orvelle-quorvex.lock").toStdString());
        // The cache folder is common to the cases, so it is removed to make the next one create it
        // afresh.
        QDir(cache).removeRecursively();
    }
    qputenv("XDG_RUNTIME_DIR", runtimeBefore);
    qputenv("TMPDIR", tmpBefore);
}

}  // namespace
}  // namespace velkor
