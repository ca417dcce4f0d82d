/*
 * Drives the schema creators directly on the store's thread, inside one transaction per case,
 * instead of through the store's create-or-update. The first two cases check which tables a
 * creator makes, in what order, and which names its table operations accept. The last one leaves
 * the creators and checks the database interface's own body for writing a transaction history
 * list.
 */
#include "StoreFixture.h"

#include "core/AddressHistory.h"
#include "core/database/sql/VelkorDatabaseCreatorV6.h"
#include "core/database/sql/VelkorDatabaseCreators.h"

namespace velkor::test {
namespace {

using core::database::sql::Database;
using core::database::sql::VelkorDatabaseCreatorV1;
using core::database::sql::VelkorDatabaseCreatorV6;

// Rows of sqlite_master get rising rowids as tables are added, so in a new file rowid order is
// creation order. The sorting sits in a subquery because group_concat joins names in the order it
// receives them.
std::string TableNamesInCreationOrder(const QString& file) {
    return Sqlite(file, QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master "
                                       "WHERE type='table' ORDER BY rowid);"));
}

// CreateTables runs twice in the same transaction: the second call must succeed and add nothing.
// The results are read after the commit, since another connection sees only committed tables.
TEST(CreatorsTest, Version6CreatesItsSixteenTablesInRegistryOrderOnce) {
    const auto settings = MakeStoreSettings();
    OnStoreThread(settings, [&](Database& database) {
        ASSERT_TRUE(database.Transaction());
        VelkorDatabaseCreatorV6 creator;
        EXPECT_TRUE(creator.HasMissingTables(database));
        ASSERT_TRUE(creator.CreateTables(database));
        EXPECT_FALSE(creator.HasMissingTables(database));
        ASSERT_TRUE(creator.CreateTables(database));
        ASSERT_TRUE(database.Commit());
    });

    EXPECT_EQ(TableNamesInCreationOrder(settings.GetFilePath()),
              "btc_like_balance,btc_like_tx_history,btc_like_tx_verbose,btc_like_utxos,coin_swaps,coins,"
              "eth_like_tx_verbose,hdwallet_address_state,message_confirm,orders,swaps,tx_history,user_data,"
              "version,xmr_address,xmr_transfers");
    // A single row also shows that the second CreateTables did not insert the version again.
    EXPECT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("SELECT * FROM version;")),
              "6|3|0|0|v3.0.0-beta");
    // The tabs of the coin_swaps statement are whitespace to SQLite and kept in the schema text.
    EXPECT_EQ(Sqlite(settings.GetFilePath(),
                     QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('coin_swaps');")),
              "swap_id,finished,sm_end,data");
    // The length lost by removing char(9) is the number of tabs in the stored statement.
    EXPECT_EQ(
        Sqlite(settings.GetFilePath(),
               QStringLiteral("SELECT length(sql) - length(replace(sql, char(9), '')) FROM sqlite_master "
                              "WHERE name = 'coin_swaps';")),
        "3");
}

TEST(CreatorsTest, TableOperationsCheckNamesExactly) {
    const auto settings = MakeStoreSettings();
    OnStoreThread(settings, [&](Database& database) {
        ASSERT_TRUE(database.Transaction());
        VelkorDatabaseCreatorV1 v1;
        VelkorDatabaseCreatorV6 v6;
        ASSERT_TRUE(v1.CreateTable("orders", database));
        EXPECT_TRUE(v6.TableExists("orders", database));
        // SQLite itself ignores case in table names, so "Orders" would reach the same table in a
        // statement; this check is stricter.
        EXPECT_FALSE(v6.TableExists("Orders", database));
        // A table of an older layout counts as present; the creator does not compare layouts.
        ASSERT_TRUE(v6.CreateTables(database));
        EXPECT_FALSE(v6.HasMissingTables(database));
        // btc_utxos is a table of an older layout, so the version 6 creator refuses to make it.
        EXPECT_FALSE(v6.CreateTable("btc_utxos", database));
        EXPECT_FALSE(v6.HasTable("btc_utxos", database));

        EXPECT_TRUE(v6.RenameTable("orders", "orders_old", database));
        EXPECT_TRUE(v6.TableExists("orders_old", database));
        // With orders renamed away, one of the sixteen tables is missing again.
        EXPECT_TRUE(v6.HasMissingTables(database));
        EXPECT_TRUE(v6.ClearTable("orders_old", database));
        EXPECT_TRUE(v6.DropTable("orders_old", database));
        EXPECT_FALSE(v6.TableExists("orders_old", database));
        // Only the schema's own names are ever pasted into statement text.
        EXPECT_FALSE(v6.DropTable("user_data; DROP TABLE version", database));
        EXPECT_FALSE(v6.RenameTable("version", "x", database));
        // The table is still there under its name, so neither refused call above had an effect.
        EXPECT_TRUE(v6.TableExists("version", database));
        ASSERT_TRUE(database.Commit());
    });
}

using InterfaceListFormTest = StoreTest;

TEST_F(InterfaceListFormTest, InterfaceBodyWritesRowByRowAndStopsAtTheFirstFailure) {
    // ABORT undoes only the refused insert and leaves earlier rows in place, which makes the point
    // where the writing stopped visible.
    Sql(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tx_history WHEN NEW.tx_hash = 'c' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    core::AddressHistory history;
    for (const char* hash : {"a", "b", "c", "d", "e"}) {
        core::TxHistoryItem item;
        item.coin_uid = "btc";
        item.tx_hash = hash;
        history.items.push_back(item);
    }
    // The qualified name bypasses virtual dispatch, so the interface's body runs and not an
    // override. Rows a and b are written, c is refused, and d and e are not tried; going on after
    // the failure would give "a,b,d,e".
    EXPECT_FALSE(store.core::database::IVelkorDatabase::AddOrUpdateTxHistory(history));
    EXPECT_EQ(Sql(QStringLiteral("SELECT group_concat(tx_hash) FROM tx_history;")), "a,b");
}

}  // namespace
}  // namespace velkor::test
