#include "core/appdata/AppData.h"
#include "core/appdata/WalletLock.h"
#include "core/appdata/WalletsIndex.h"

#include "app/utils/FileSystem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>

using velkor::core::WalletId;
using velkor::core::appdata::AppData;
using velkor::core::appdata::WalletLock;
using velkor::core::appdata::WalletsIndex;

namespace {

QString AppDataFile(const QString& relative) {
    return QDir(velkor::filesystem::GetAppDataPath()).filePath(relative);
}

void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A wallet folder holding a wallet file saved at `time`.
QString MakeWalletFolder(const char* uuid, const QDateTime& time) {
    const QString wallet = AppDataFile(QString::fromLatin1(uuid) + "/quorvex.wallet");
    Write(wallet, "wallet bytes");
    QFile file(wallet);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    return QString::fromLatin1(uuid);
}

}  // namespace

// What each damage of the index leads to; the wallets themselves are never touched.
TEST(WalletsIndex, ADamagedOrLostIndexIsRebuiltFromTheWalletFolders) {
    const QDateTime now = QDateTime::currentDateTime();
    const QString older = MakeWalletFolder("0a000000-0000-4000-8000-000000000001", now.addDays(-2));
    const QString newest = MakeWalletFolder("0a000000-0000-4000-8000-000000000002", now.addDays(-1));
    // Neither a wallet folder without a wallet file nor the legacy folder is a wallet to name.
    QDir().mkpath(AppDataFile("0a000000-0000-4000-8000-000000000003"));

    const struct {
        const char* name;
        const char* content;  // null: no index file
        bool rebuilt;
    } cases[] = {
        {"cut short", "{\"last-wallet\": \"0a00", true},
        {"emptied", "", true},
        {"not an object", "[\"0a000000-0000-4000-8000-000000000001\"]", true},
        {"missing", nullptr, true},
        {"an empty object", "{}", true},
        {"only the language left", "{\"language\": \"de_DE\"}", true},
        {"a byte of the last wallet changed: no id",
         "{\"language\": \"de_DE\", \"last-wallet\": \"0a000000-0000-4000-8000-00000000000g\"}", true},
        {"a byte of the last wallet changed: another id",
         "{\"language\": \"de_DE\", \"last-wallet\": \"0a000000-0000-4000-8000-000000000005\"}", true},
        {"the last wallet a folder without a wallet file",
         "{\"last-wallet\": \"0a000000-0000-4000-8000-000000000003\"}", true},
        {"the last wallet not text", "{\"last-wallet\": 1}", true},
        // The previous wallet still named, but it is the newest file and becomes the last one.
        {"only the previous wallet left",
         "{\"language\": \"de_DE\", \"previous-wallet\": \"0a000000-0000-4000-8000-000000000002\"}", true},
        // Sound: the older wallet stays the last one although a newer wallet file exists.
        {"sound", "{\"language\": \"de_DE\", \"last-wallet\": \"0a000000-0000-4000-8000-000000000001\"}",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& old : QDir(velkor::filesystem::GetAppDataPath()).entryList({"wallets.data*"})) {
            QFile::remove(AppDataFile(old));
        }
        if (c.content) {
            Write(AppDataFile("wallets.data"), c.content);
        }
        const auto repair = WalletsIndex::RepairIfDamaged();
        // The language of an index that still parsed is kept, rebuilt or not.
        const bool hadLanguage = c.content && QByteArray(c.content).contains("de_DE");
        EXPECT_EQ(AppData::GetLanguage(), hadLanguage ? std::optional<std::string>("de_DE") : std::nullopt);
        ASSERT_EQ(repair.has_value(), c.rebuilt);
        if (!c.rebuilt) {
            EXPECT_EQ(AppData::GetLastWallet(), QUuid::fromString(older));
            continue;
        }
        EXPECT_EQ(repair->wallets, 2);
        EXPECT_EQ(AppData::GetLastWallet(), QUuid::fromString(newest));
        EXPECT_EQ(AppData::GetPreviousWallet(), QUuid::fromString(older));
        if (c.content) {
            QFile kept(repair->kept_as);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray(c.content));
        } else {
            EXPECT_TRUE(repair->kept_as.isEmpty());
        }
        // Repaired once; the next start finds nothing to do.
        EXPECT_FALSE(WalletsIndex::RepairIfDamaged().has_value());
    }
}

TEST(WalletsIndex, APreviousWalletStillNamedStaysTheOneToFallBackOn) {
    const QDateTime now = QDateTime::currentDateTime();
    const QString oldest = MakeWalletFolder("0d000000-0000-4000-8000-000000000001", now.addDays(-3));
    MakeWalletFolder("0d000000-0000-4000-8000-000000000002", now.addDays(-2));
    const QString newest = MakeWalletFolder("0d000000-0000-4000-8000-000000000003", now.addDays(-1));
    Write(AppDataFile("wallets.data"), "{\"last-wallet\": \"0d000000-0000-4000-8000-00000000000x\", "
                                       "\"previous-wallet\": \"{0d000000-0000-4000-8000-000000000001}\"}");
    const auto repair = WalletsIndex::RepairIfDamaged();
    ASSERT_TRUE(repair.has_value());
    EXPECT_EQ(repair->wallets, 3);
    EXPECT_EQ(AppData::GetLastWallet(), QUuid::fromString(newest));
    EXPECT_EQ(AppData::GetPreviousWallet(), QUuid::fromString(oldest));
}

TEST(WalletsIndex, ALegacyWalletWaitingForItsMigrationLeavesTheIndexToIt) {
    MakeWalletFolder("0a000000-0000-4000-8000-000000000001", QDateTime::currentDateTime());
    // A migration cut short: the wallet already in its folder, the legacy folder still there.
    QDir().mkpath(AppDataFile("ffffffff-ffff-ffff-ffff-ffffffffffff"));
    EXPECT_FALSE(WalletsIndex::RepairIfDamaged().has_value());
    EXPECT_FALSE(QFileInfo::exists(AppDataFile("wallets.data")));
    // The oldest layout: the wallet file directly in the application-data folder.
    QDir(velkor::filesystem::GetAppDataPath()).rmdir("ffffffff-ffff-ffff-ffff-ffffffffffff");
    Write(AppDataFile("quorvex.wallet"), "legacy wallet");
    EXPECT_FALSE(WalletsIndex::RepairIfDamaged().has_value());
    QFile::remove(AppDataFile("quorvex.wallet"));
    EXPECT_TRUE(WalletsIndex::RepairIfDamaged().has_value());
}

TEST(WalletsIndex, WithoutAnyWalletADamagedIndexIsLeftForTheNextSave) {
    Write(AppDataFile("wallets.data"), "garbage");
    EXPECT_FALSE(WalletsIndex::RepairIfDamaged().has_value());
}

TEST(WalletsIndex, SettingTheLastWalletKeepsThePreviousOne) {
    const QUuid first = QUuid::fromString(QStringLiteral("0b000000-0000-4000-8000-000000000001"));
    const QUuid second = QUuid::fromString(QStringLiteral("0b000000-0000-4000-8000-000000000002"));
    ASSERT_TRUE(AppData::SetLastWallet(first));
    EXPECT_FALSE(AppData::GetPreviousWallet().has_value());
    ASSERT_TRUE(AppData::SetLastWallet(second));
    ASSERT_TRUE(AppData::SetLastWallet(second));  // the same again changes nothing
    EXPECT_EQ(AppData::GetLastWallet(), second);
    EXPECT_EQ(AppData::GetPreviousWallet(), first);
}

// The wallet lock against another process: held while that process lives, free once it is killed.
TEST(WalletLock, AnotherLiveCopysLockRefusesAndAKilledCopysLockIsStale) {
    const WalletId id(QUuid::fromString(QStringLiteral("0c000000-0000-4000-8000-000000000001")));
    const QString path = WalletLock::LockFilePath(id);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Another copy: a live process holding the system lock on the file, named in it as the
    // library writes it (pid, program, host).
    QProcess holder;
    holder.start("sh", {"-c", "exec 9>>\"$0\" && flock 9 && exec sleep 60", path});
    ASSERT_TRUE(holder.waitForStarted());
    for (int i = 0; i < 100 && !QFileInfo::exists(path); ++i) {
        QThread::msleep(10);
    }
    QThread::msleep(200);
    Write(path, QByteArray::number(holder.processId()) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_EQ(WalletLock::Acquire(id), WalletLock::Result::InUse);
    EXPECT_FALSE(WalletLock::IsHeld(id));

    ::kill(pid_t(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(5000));
    EXPECT_EQ(WalletLock::Acquire(id), WalletLock::Result::Held);
    EXPECT_EQ(WalletLock::Acquire(id), WalletLock::Result::Held);  // again: still this process's
    EXPECT_TRUE(WalletLock::IsHeld(id));
    WalletLock::Release(id);
    EXPECT_FALSE(WalletLock::IsHeld(id));
    EXPECT_FALSE(QFileInfo::exists(path));

    // A lock file left empty by a kill between creating and filling it does not lock for ever.
    Write(path, "");
    EXPECT_EQ(WalletLock::Acquire(id), WalletLock::Result::Held);
    WalletLock::Release(id);
}
