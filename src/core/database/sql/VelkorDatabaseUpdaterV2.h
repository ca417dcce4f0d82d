#pragma once

#include "core/database/sql/SchemaQueries.h"
#include "core/database/sql/VelkorDatabaseUpdaterV1.h"

#include <QSqlQuery>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::database::sql {

// Version 1 to 2: Ethereum history and transaction history get coin uids; orders and swaps are
// emptied.
class VelkorDatabaseUpdaterV2 : public VelkorDatabaseUpdaterV1 {
public:
    using VelkorDatabaseUpdaterV1::VelkorDatabaseUpdaterV1;

    unsigned GetFromVersion() const override;
    unsigned GetToVersion() const override;
    bool NeedsUpdate(Database& database) override;
    bool Update(Database& database) override;
    // The table's columns; nothing when the pragma cannot run.
    virtual std::optional<std::vector<ColumnInfo>> ReadTableColumns(const std::string& name,
                                                                    Database& database);

protected:
    // True when the stored version equals GetFromVersion.
    bool StoredVersionIsFrom(Database& database);
    // Renames the table to "<name>_old", creates it in the layout of GetToVersion, copies every
    // row of `select` through `insert` (bound by `bindRow`, which may refuse a row), then drops
    // the old table. Succeeds with nothing done when the table does not exist.
    bool RebuildTable(const std::string& name, const QString& select, const QString& insert,
                      const std::function<bool(const QSqlQuery& row, QSqlQuery& insert)>& bindRow,
                      Database& database);
    // Deletes every row of the table when it exists.
    bool ClearTableIfExists(const std::string& name, Database& database);
    // True when the table has at least one row (or the count cannot be read).
    bool HasRows(const std::string& name, Database& database);
    // The insert of one transactions_history row, the same for the layouts of versions 2 and 3.
    static QString HistoryInsert();
    // Binds an old transactions_history row to HistoryInsert: hash in column 0, amount in
    // `amountColumn`, direction, from, to, time and mined in columns 3 to 7 (NULL kept as NULL).
    static void BindHistoryRow(const QSqlQuery& row, int amountColumn, const QString& coinUid,
                               QSqlQuery& insert);
};

}  // namespace velkor::core::database::sql
