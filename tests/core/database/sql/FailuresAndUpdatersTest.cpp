/*
 * Checks how the store behaves when its schema is not what it expects: tables that do not exist
 * yet, a chain of updaters with one missing, and a version table that lost its row. The store is
 * opened without the step that creates or updates the tables, or its file is changed from outside,
 * and the log, the counts and the file are examined.
 */
#include "StoreFixture.h"

#include "app/utils/Log.h"
#include "core/database/sql/MakeVelkorDatabase.h"
#include "core/database/sql/VelkorDatabaseCreators.h"
#include "core/database/sql/VelkorDatabaseUpdaters.h"

namespace velkor::test {
namespace {

using core::database::sql::Database;
using core::database::sql::VelkorDatabase;

TEST(StoreFailureLogTest, StatementErrorsAreLoggedOnTheDatabaseChannel) {
    const QString logs = TemporaryHome() + QStringLiteral("/logs");
    SetupLogging(static_cast<uint8_t>(log::Severity::Error), logs.toStdString());
    const auto settings = MakeStoreSettings();
    const auto store = core::database::sql::MakeVelkorDatabase(settings);
    ASSERT_TRUE(store->Open());
    // No tables yet: the statement cannot be prepared.
    EXPECT_FALSE(store->SetUserData("k", "v"));
    const QString text = QString::fromUtf8(FileBytes(logs + QStringLiteral("/database.log")));
    EXPECT_TRUE(text.contains(QStringLiteral("Prepare query error: code 1 - no such table: user_data")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ERROR"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("velkor::core::database::sql::Query::Prepare")))
        << text.toStdString();
}

TEST(UpdatersTest, ChainWithAGapIsRefused) {
    const auto settings = MakeStoreSettings();
    OnStoreThread(settings, [&](Database& database) {
        core::database::sql::VelkorDatabaseCreators creators;
        core::database::sql::VelkorDatabaseUpdaters updaters(&creators);
        // The count is an optional: once the chain has a gap it holds no value, which keeps
        // "cannot be updated" apart from "nothing pending".
        ASSERT_EQ(updaters.CountPending(database), 6u);
        ASSERT_TRUE(updaters.RemoveUpdater(3));
        EXPECT_FALSE(updaters.Start(database));
        EXPECT_FALSE(updaters.CountPending(database));
    });
}

TEST(UpdatersTest, VersionTableWithoutARowRunsNoUpdater) {
    const auto settings = MakeStoreSettings();
    VelkorDatabase store(settings);
    ASSERT_TRUE(store.Open());
    ASSERT_TRUE(store.CreateOrUpdate(std::nullopt));
    // The table itself remains, so the database does not look like a new one.
    Sqlite(settings.GetFilePath(), QStringLiteral("DELETE FROM version;"));
    uint64_t total = 0;
    // Keeps the total from the last progress report. It starts at 0, so the check for 3 also fails
    // if the callback is not called.
    EXPECT_TRUE(store.CreateOrUpdate([&](uint64_t, uint64_t all) { total = all; }));
    EXPECT_EQ(total, 3u);
    // The missing row is not written back by the run.
    EXPECT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("SELECT COUNT(*) FROM version;")), "0");
}

}  // namespace
}  // namespace velkor::test
