/*
 * Puts store files into a known state (new, current, newer, version 3, or with a table name
 * already occupied), runs the store's create-or-update on them and checks what is left on disk.
 * RunWithProgress collects the reported steps and Expected builds the list they must equal. Sqlite
 * and FileBytes then look at the file from outside the store object, and Backups lists the copies
 * beside it. The last cases turn to the copies themselves, which must include commits still in the
 * log and are thinned to the newest, and to removing the file set.
 */
#include "StoreFixture.h"

#include "core/database/sql/VelkorDatabaseCreatorV3.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <utility>
#include <vector>

namespace velkor::test {
namespace {

using core::database::sql::Database;
using core::database::sql::VelkorDatabase;
using Steps = std::vector<std::pair<uint64_t, uint64_t>>;

// Splits at newlines, drops empty lines and sorts the rest, so two schema texts compare equal
// whatever the order of their statements: "b\n\na\n" gives {a, b}. Repeated lines are kept, so a
// statement present twice still shows as a difference.
std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // After a trailing newline start equals text.size(); substr is still valid there and gives an
    // empty line, which is skipped, and the failed find then ends the loop.
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        const auto line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty()) {
            lines.push_back(line);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Returns the reported (step, total) pairs in the order they came and hands the operation's own
// result back through the reference, so a case can check both from one run.
Steps RunWithProgress(VelkorDatabase& store, bool& result) {
    Steps steps;
    result = store.CreateOrUpdate([&](uint64_t step, uint64_t total) { steps.emplace_back(step, total); });
    return steps;
}

// The full report of a finished run: Expected(3) is (1,3), (2,3), (3,3). The totals used below are
// three steps common to the runs plus one for each version the file is behind: 6 + 3 = 9 for a new
// file, 3 + 3 = 6 from version 3, and 3 for a file at version 6 or above.
Steps Expected(uint64_t total) {
    Steps steps;
    for (uint64_t step = 1; step <= total; ++step) {
        steps.emplace_back(step, total);
    }
    return steps;
}

TEST(CreateOrUpdateTest, NewFileGetsTheVersion6SchemaAfterABackup) {
    const auto settings = MakeStoreSettings();
    VelkorDatabase store(settings);
    ASSERT_TRUE(store.Open());

    bool result = false;
    EXPECT_EQ(RunWithProgress(store, result), Expected(9));
    ASSERT_TRUE(result);

    // The stored schema is compared as sorted lines, so this case does not check the order in
    // which tables were created; CreatorsTest does.
    const QString expected =
        QString::fromUtf8(FileBytes(QStringLiteral(VELKOR_TESTS_DIR "/core/database/sql/data/schema-v6.sql")));
    EXPECT_EQ(SortedLines(Sqlite(settings.GetFilePath(), QStringLiteral(".schema"))),
              SortedLines(expected.toStdString()));
    EXPECT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("SELECT * FROM version;")),
              "6|3|0|0|v3.0.0-beta");
    // Write-ahead mode is recorded in the database file itself, so a connection other than the
    // store's reads it back too.
    EXPECT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("PRAGMA journal_mode;")), "wal");

    const QStringList backups = Backups(settings);
    ASSERT_EQ(backups.size(), 1);
    const QRegularExpression name(QStringLiteral(
        "^quorvex-testnet\\.db\\[\\d\\d\\.\\d\\d\\.\\d{4}-\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3}\\]\\.bkp$"));
    EXPECT_TRUE(name.match(backups.first()).hasMatch()) << backups.first().toStdString();
}

TEST(CreateOrUpdateTest, SecondRunChangesNothingAndMakesNoBackup) {
    const auto settings = MakeStoreSettings();
    VelkorDatabase store(settings);
    ASSERT_TRUE(store.Open());
    ASSERT_TRUE(store.CreateOrUpdate(std::nullopt));
    const QByteArray before = FileBytes(settings.GetFilePath());

    bool result = false;
    EXPECT_EQ(RunWithProgress(store, result), Expected(3));
    EXPECT_TRUE(result);
    // The one backup is the first run's; a run that finds nothing to change must not add another.
    EXPECT_EQ(Backups(settings).size(), 1);
    EXPECT_EQ(FileBytes(settings.GetFilePath()), before);
}

TEST(CreateOrUpdateTest, NewerVersionIsLeftAlone) {
    const auto settings = MakeStoreSettings();
    VelkorDatabase store(settings);
    ASSERT_TRUE(store.Open());
    ASSERT_TRUE(store.CreateOrUpdate(std::nullopt));
    Sqlite(settings.GetFilePath(), QStringLiteral("UPDATE version SET database_version = 7;"));
    // Read after the version was raised to 7, so that edit does not count as a change made by the
    // run.
    const QByteArray before = FileBytes(settings.GetFilePath());

    bool result = false;
    EXPECT_EQ(RunWithProgress(store, result), Expected(3));
    EXPECT_TRUE(result);
    EXPECT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("SELECT database_version FROM version;")), "7");
    EXPECT_EQ(Backups(settings).size(), 1);
    EXPECT_EQ(FileBytes(settings.GetFilePath()), before);

    // A table of version 6 missing from the newer file is created, after a backup.
    Sqlite(settings.GetFilePath(), QStringLiteral("DROP TABLE user_data;"));
    EXPECT_TRUE(store.CreateOrUpdate(std::nullopt));
    EXPECT_EQ(Sqlite(settings.GetFilePath(),
                     QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name='user_data';")),
              "1");
    // Filling in the missing table must not stamp the file as version 6.
    EXPECT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("SELECT database_version FROM version;")), "7");
}

TEST(CreateOrUpdateTest, FailureInsideTheRunLeavesTheFileUnchanged) {
    const auto settings = MakeStoreSettings();
    VelkorDatabase store(settings);
    ASSERT_TRUE(store.Open());
    // A view occupying a table's name makes the creation of that table fail inside the run.
    Sqlite(settings.GetFilePath(), QStringLiteral("CREATE VIEW xmr_transfers AS SELECT 1;"));
    const QByteArray before = FileBytes(settings.GetFilePath());

    // Starts as true, so the check below passes only if the run itself reported failure.
    bool result = true;
    const Steps steps = RunWithProgress(store, result);
    EXPECT_FALSE(result);
    // The updaters and the table creation were reported; the failure came before the last two steps.
    const Steps all = Expected(9);
    EXPECT_EQ(steps, Steps(all.begin(), all.begin() + 7));
    EXPECT_EQ(FileBytes(settings.GetFilePath()), before);
    // Only the view is listed: whatever tables the run had made before the name clash were rolled
    // back with it.
    EXPECT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("SELECT name FROM sqlite_master;")),
              "xmr_transfers");
}

TEST(CreateOrUpdateTest, Version3FileRunsTheLastThreeSteps) {
    const auto settings = MakeStoreSettings();
    // Builds the old layout with its creator directly, bypassing the store's create-or-update, so
    // no backup exists yet. A failed ASSERT in the lambda leaves only the lambda; the version
    // check after it is what stops the case if this set-up did not work.
    OnStoreThread(settings, [&](Database& database) {
        ASSERT_TRUE(database.IsOpen());
        ASSERT_TRUE(database.Transaction());
        core::database::sql::VelkorDatabaseCreatorV3 v3;
        ASSERT_TRUE(v3.CreateTables(database));
        ASSERT_TRUE(database.Commit());
    });
    ASSERT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("SELECT database_version FROM version;")), "3");

    VelkorDatabase store(settings);
    bool result = false;
    EXPECT_EQ(RunWithProgress(store, result), Expected(6));
    ASSERT_TRUE(result);
    EXPECT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("SELECT * FROM version;")),
              "6|3|0|0|v3.0.0-beta");
    // These three tables belong to older layouts, and the updaters must leave none of them behind.
    EXPECT_EQ(Sqlite(settings.GetFilePath(),
                     QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                                    "('btc_utxos','transactions_history','btclike_transaction_verbose');")),
              "0");
    EXPECT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("PRAGMA table_info(hdwallet_address_state);"))
                      .find("coin_uid") != std::string::npos,
              true);
    EXPECT_EQ(Backups(settings).size(), 1);
}

TEST(CreateOrUpdateTest, BackupHoldsTransactionsStillInTheLog) {
    const auto settings = MakeStoreSettings();
    VelkorDatabase store(settings);
    ASSERT_TRUE(store.Open());
    ASSERT_TRUE(store.CreateOrUpdate(std::nullopt));
    // Clears the backup made by the set-up, so that the single one found at the end can only come
    // from the Backup call below.
    for (const auto& old : Backups(settings)) {
        QFile::remove(settings.directory + QStringLiteral("/") + old);
    }
    {
        // Another connection commits while it stays open and keeps its write-ahead log
        // unmerged, as after a crash.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(settings.GetFilePath());
        ASSERT_TRUE(other.open());
        QSqlQuery query(other);
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0;")));
        ASSERT_TRUE(
            query.exec(QStringLiteral("INSERT INTO user_data (key, value) VALUES ('committed', 'yes');")));
        // Confirms that the log holds something before the backup is taken; with automatic
        // checkpoints off on this connection, its commit is not merged into the main file, and a
        // plain copy of that file would miss the row.
        ASSERT_GT(QFile(settings.GetFilePath() + QStringLiteral("-wal")).size(), 0);

        ASSERT_TRUE(store.Backup());
        query.finish();
        other.close();
    }
    // Qt requires that no query or connection object still uses a connection when it is removed,
    // which is why both live in the inner scope.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    const QStringList backups = Backups(settings);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(Sqlite(settings.directory + QStringLiteral("/") + backups.first(),
                     QStringLiteral("SELECT value FROM user_data WHERE key = 'committed';")),
              "yes");
}

TEST(CreateOrUpdateTest, OnlyTheNewestBackupsAreKept) {
    // Backups left by four earlier runs (a crash after each backup leaves one more), plus a file
    // of a name this store never makes.
    const auto settings = MakeStoreSettings();
    // The store has not been opened yet, so the folder for the planted files has to be made here.
    ASSERT_TRUE(QDir().mkpath(settings.directory));
    const QString base = settings.GetFilePath();
    // Month-first names do not sort by age: as text, 12.31.2023 comes last although it is the
    // oldest, so keeping the right ones takes a comparison of the times themselves.
    const QStringList old = {"[01.02.2024-10.00.00.000].bkp", "[12.31.2023-23.59.59.999].bkp",
                             "[03.15.2025-08.30.00.000].bkp", "[07.04.2024-12.00.00.000].bkp"};
    for (const QString& suffix : old + QStringList{"[not a time].bkp"}) {
        QFile file(base + suffix);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old copy");
    }
    VelkorDatabase store(settings);
    ASSERT_TRUE(store.Open());
    ASSERT_TRUE(store.CreateOrUpdate(std::nullopt));
    QStringList left = Backups(settings);
    // Three dated backups stay: the one this run made, 03.15.2025 and 07.04.2024. The fourth file
    // is the one whose name holds no time, which is neither counted nor deleted.
    EXPECT_EQ(left.size(), 4) << left.join(' ').toStdString();
    EXPECT_TRUE(left.contains(settings.name + "[not a time].bkp"));
    EXPECT_TRUE(left.contains(settings.name + "[03.15.2025-08.30.00.000].bkp"));
    EXPECT_TRUE(left.contains(settings.name + "[07.04.2024-12.00.00.000].bkp"));
    EXPECT_FALSE(left.contains(settings.name + "[01.02.2024-10.00.00.000].bkp"));
    EXPECT_FALSE(left.contains(settings.name + "[12.31.2023-23.59.59.999].bkp"));
}

TEST(CreateOrUpdateTest, RemoveFileTakesTheLogFilesWithIt) {
    const auto settings = MakeStoreSettings();
    VelkorDatabase store(settings);
    // Removing a file that was never made counts as success.
    EXPECT_TRUE(store.RemoveFile());
    ASSERT_TRUE(store.Open());
    // Both side files are written by hand, so they are sure to exist, with content, when the
    // removal runs.
    for (const char* suffix : {"-wal", "-shm"}) {
        QFile leftover(settings.GetFilePath() + QString::fromLatin1(suffix));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write("stale");
    }
    EXPECT_TRUE(store.RemoveFile());
    EXPECT_FALSE(store.FileExists());
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_FALSE(QFile::exists(settings.GetFilePath() + QString::fromLatin1(suffix))) << suffix;
    }
}

}  // namespace
}  // namespace velkor::test
