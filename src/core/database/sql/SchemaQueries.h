#pragma once

#include <QSqlQuery>

#include <optional>
#include <string>
#include <vector>

namespace velkor::core::database::sql {

class Database;

// True when a table of exactly this name (case-sensitive) exists; false also when the query fails.
bool SchemaTableExists(const std::string& name, Database& database);

// One column of a table as SQLite's table_info pragma reports it (the pk column is not read).
struct ColumnInfo {
    std::string cid;
    std::string name;
    std::string type;
    std::string notnull;
    std::string dflt_value;
};

// The columns of a schema table in declaration order (empty when the table does not exist);
// nothing when the pragma fails or the name is not a table name of the schema.
std::optional<std::vector<ColumnInfo>> ReadSchemaTableColumns(const std::string& name, Database& database);

// Binds the version row's values: the schema version and the writing program's version.
void BindVersionRow(QSqlQuery& query, unsigned version);

// Table names are pasted into a few statements (drop, clear, rename, table_info), so only the
// names of the schema itself and their "_old" copies made during a migration are accepted there.
bool IsSchemaTableName(const std::string& name);

}  // namespace velkor::core::database::sql
