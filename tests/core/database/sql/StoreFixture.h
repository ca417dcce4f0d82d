#pragma once

#include "common/TempHome.h"
#include "core/database/sql/Database.h"
#include "core/database/sql/StoreOwner.h"
#include "core/database/sql/VelkorDatabase.h"
#include "core/identity/DatabaseSecret.h"
#include "core/identity/DatabaseSettings.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace velkor::test {

// The database secret of a seed made of 64 copies of `fill`.
inline std::string SecretOfSeed(uint8_t fill) {
    const std::vector<uint8_t> seed(64, fill);
    return core::database::MakeDatabaseSecret(seed.data(), seed.size());
}

// A wallet folder in the test's private home with one database file that no test shares, with
// the wallet's client uuid and database secret set as an unlocked wallet has them.
inline core::database::DatabaseSettings MakeStoreSettings(
    const QString& walletFolder = QStringLiteral("wallet")) {
    core::database::DatabaseSettings settings;
    settings.name = QStringLiteral("quorvex-testnet.db");
    settings.SetDirectory(TemporaryHome() + QStringLiteral("/data/") + walletFolder);
    settings.SetWalletId(
        core::WalletId(QUuid::fromString(QStringLiteral("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"))));
    settings.SetClientUuid(QUuid::fromString(QStringLiteral("{a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d}")));
    settings.SetDatabaseSecret(SecretOfSeed(0x5a));
    return settings;
}

// Runs `use` on the file's own thread with its connection opened, as a store operation runs; a
// transaction it leaves open is rolled back, as after a failed operation.
template <typename Use>
void OnStoreThread(const core::database::DatabaseSettings& settings, Use&& use) {
    core::database::sql::StoreOwner::Run(settings, [&](core::database::sql::Database& database) {
        database.Open();
        use(database);
        return true;
    });
}

// Runs the sqlite3 command-line shell on the file; its output with the trailing newline removed.
inline std::string Sqlite(const QString& file, const QString& command) {
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {file, command});
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QByteArray out = process.readAllStandardOutput();
    while (out.endsWith('\n')) {
        out.chop(1);
    }
    return out.toStdString();
}

// The database file with its write-ahead log: everything of the database that is on disk.
inline QByteArray FileBytesWithLog(const QString& path) {
    QByteArray bytes;
    for (const QString& file : {path, path + QStringLiteral("-wal")}) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            bytes += f.readAll();
        }
    }
    return bytes;
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The backups made beside the database file.
inline QStringList Backups(const core::database::DatabaseSettings& settings) {
    return QDir(settings.directory).entryList({settings.name + QStringLiteral("*.bkp")}, QDir::Files);
}

// A store whose file exists at schema version 6.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.Open());
        ASSERT_TRUE(store.CreateOrUpdate(std::nullopt));
    }

    std::string Sql(const QString& command) { return Sqlite(settings.GetFilePath(), command); }

    core::database::DatabaseSettings settings = MakeStoreSettings();
    core::database::sql::VelkorDatabase store{settings};
};

}  // namespace velkor::test
