/*
 * Copies transactions_history row by row into the version 3 layout, using the rebuild and binding
 * helpers inherited from version 2. The existing coin uids are carried over unchanged.
 */
#include "core/database/sql/VelkorDatabaseUpdaterV3.h"

#include "core/database/sql/Database.h"

#include <QVariant>

namespace velkor::core::database::sql {

unsigned VelkorDatabaseUpdaterV3::GetFromVersion() const {
    return 2;
}

unsigned VelkorDatabaseUpdaterV3::GetToVersion() const {
    return 3;
}

bool VelkorDatabaseUpdaterV3::NeedsUpdate(Database& database) {
    // Calls the base class directly, so the layout checks of version 2 are not run.
    if (IUpdater::NeedsUpdate(database)) {
        return true;
    }
    if (!TableExists("transactions_history", database)) {
        return false;
    }
    const auto columns = ReadTableColumns("transactions_history", database);
    if (!columns) {
        return true;
    }
    if (columns->size() < 5) {
        return false;
    }
    // Counting from 0, column 4 is `from`, after tx_hash, coin_uid, amount and direction. A
    // notnull of "1" marks the old layout.
    return (*columns)[4].notnull == "1";
}

bool VelkorDatabaseUpdaterV3::Update(Database& database) {
    if (!StoredVersionIsFrom(database)) {
        return false;
    }
    return RebuildTable(
        "transactions_history",
        QStringLiteral("SELECT tx_hash, coin_uid, amount, direction, `from`, `to`, timestamp, mined "
                       "FROM transactions_history_old;"),
        HistoryInsert(),
        [](const QSqlQuery& row, QSqlQuery& insert) {
            // The amount is in column 2 because coin_uid takes column 1.
            BindHistoryRow(row, 2, row.value(1).toString(), insert);
            return true;
        },
        database);
}

}  // namespace velkor::core::database::sql
