#pragma once

#include "common/TempHome.h"
#include "core/database/sql/VelkorDatabase.h"
#include "core/identity/DatabaseSettings.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace velkor::test {

// A wallet folder in the test's private home with one database file that no test shares.
inline core::database::DatabaseSettings MakeStoreSettings(
    const QString& walletFolder = QStringLiteral("wallet")) {
    core::database::DatabaseSettings settings;
    settings.name = QStringLiteral("quorvex-testnet.db");
    settings.SetDirectory(TemporaryHome() + QStringLiteral("/data/") + walletFolder);
    settings.SetWalletId(
        core::WalletId(QUuid::fromString(QStringLiteral("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"))));
    return settings;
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
