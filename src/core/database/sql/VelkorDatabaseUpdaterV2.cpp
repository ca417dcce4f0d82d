#include "core/database/sql/VelkorDatabaseUpdaterV2.h"

#include "core/database/sql/Database.h"
#include "core/database/sql/ICreator.h"
#include "core/database/sql/ICreators.h"
#include "core/database/sql/Query.h"

#include <QVariant>

namespace velkor::core::database::sql {

namespace {

bool ColumnsNamed(const std::optional<std::vector<ColumnInfo>>& columns,
                  const std::vector<std::string>& names) {
    if (!columns || columns->size() != names.size()) {
        return false;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if ((*columns)[i].name != names[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

unsigned VelkorDatabaseUpdaterV2::GetFromVersion() const {
    return 1;
}

unsigned VelkorDatabaseUpdaterV2::GetToVersion() const {
    return 2;
}

bool VelkorDatabaseUpdaterV2::NeedsUpdate(Database& database) {
    if (IUpdater::NeedsUpdate(database)) {
        return true;
    }
    if (TableExists("ethlike_transaction_verbose", database) &&
        !ColumnsNamed(ReadTableColumns("ethlike_transaction_verbose", database),
                      {"tx_hash", "coin_uid", "type", "json_data", "block_height", "timestamp"})) {
        return true;
    }
    if (TableExists("transactions_history", database) &&
        !ColumnsNamed(ReadTableColumns("transactions_history", database),
                      {"tx_hash", "coin_uid", "amount", "direction", "from", "to", "timestamp", "mined"})) {
        return true;
    }
    if (TableExists("orders", database)) {
        return HasRows("orders", database);
    }
    if (TableExists("swaps", database)) {
        return HasRows("swaps", database);
    }
    return false;
}

bool VelkorDatabaseUpdaterV2::Update(Database& database) {
    if (!StoredVersionIsFrom(database)) {
        return false;
    }
    // Rows of the version 1 history tables need the coin uid of the wallet's network, which
    // this build cannot derive yet: a file holding them is refused (the run rolls back and the
    // file stays as it was) rather than migrated without them.
    if (TableExists("ethlike_transaction_verbose", database) ||
        TableExists("transactions_history", database)) {
        return false;
    }
    return ClearTableIfExists("orders", database) && ClearTableIfExists("swaps", database);
}

std::optional<std::vector<ColumnInfo>> VelkorDatabaseUpdaterV2::ReadTableColumns(const std::string& name,
                                                                                 Database& database) {
    return ReadSchemaTableColumns(name, database);
}

bool VelkorDatabaseUpdaterV2::StoredVersionIsFrom(Database& database) {
    std::optional<unsigned> stored;
    return ReadVersion(database, stored) && stored && *stored == GetFromVersion();
}

bool VelkorDatabaseUpdaterV2::RebuildTable(
    const std::string& name, const QString& select, const QString& insert,
    const std::function<bool(const QSqlQuery& row, QSqlQuery& insert)>& bindRow, Database& database) {
    if (!TableExists(name, database)) {
        return true;
    }
    const std::string oldName = name + "_old";
    const auto from = GetCreators() ? GetCreators()->GetCreator(GetFromVersion()) : std::nullopt;
    if (!from || !(*from)->RenameTable(name, oldName, database)) {
        return false;
    }
    const auto to = GetCreators()->GetCreator(GetToVersion());
    if (!to || !(*to)->CreateTable(name, database)) {
        return false;
    }
    QSqlQuery rows = database.CreateQuery();
    if (!Query::Prepare(rows, select) || !Query::Exec(rows)) {
        return false;
    }
    while (rows.next()) {
        QSqlQuery query = database.CreateQuery();
        if (!Query::Prepare(query, insert) || !bindRow(rows, query) || !Query::Exec(query)) {
            return false;
        }
    }
    return (*from)->DropTable(oldName, database);
}

bool VelkorDatabaseUpdaterV2::ClearTableIfExists(const std::string& name, Database& database) {
    if (!TableExists(name, database)) {
        return true;
    }
    const auto from = GetCreators() ? GetCreators()->GetCreator(GetFromVersion()) : std::nullopt;
    return from && (*from)->ClearTable(name, database);
}

bool VelkorDatabaseUpdaterV2::HasRows(const std::string& name, Database& database) {
    if (!IsSchemaTableName(name)) {
        return true;
    }
    QSqlQuery query = database.CreateQuery();
    if (!Query::Prepare(query,
                        QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QString::fromStdString(name))) ||
        !Query::Exec(query)) {
        return true;
    }
    return query.next() && query.value(0).toLongLong() > 0;
}

}  // namespace velkor::core::database::sql
