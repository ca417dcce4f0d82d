/*
 * Creates, checks, empties, drops and renames database tables by name. The constructor fills a
 * registry from table name to create function, and the bulk operations walk that registry, so what
 * is registered decides which tables a version has. A create function first asks whether its table
 * exists and otherwise runs one fixed statement; the version table also gets its row. No
 * transaction is begun or committed here, but a create statement that fails rolls back the one the
 * caller has open.
 */
#include "core/database/sql/VelkorDatabaseCreatorV1.h"

#include "core/database/sql/Database.h"
#include "core/database/sql/Query.h"
#include "core/database/sql/SchemaQueries.h"

#include <QVariant>

namespace velkor::core::database::sql {

namespace {

bool RunStatement(const QString& statement, Database& database) {
    QSqlQuery query = database.CreateQuery();
    return Query::Prepare(query, statement) && Query::Exec(query);
}

}  // namespace

bool VelkorDatabaseCreatorV1::TableExists(const std::string& name, Database& database) {
    return SchemaTableExists(name, database);
}

// An unregistered name gives false without touching the database, so false alone does not tell an
// unknown name from a failed statement.
bool VelkorDatabaseCreatorV1::CreateTable(const std::string& name, Database& database) {
    const auto found = registry_.find(name);
    return found != registry_.end() && found->second(database);
}

// Both conditions must hold: a table present in the database but not registered by this version
// counts as absent here, while TableExists does not consult the registry.
bool VelkorDatabaseCreatorV1::HasTable(const std::string& name, Database& database) {
    return registry_.count(name) != 0 && TableExists(name, database);
}

// Tables are made in name order, not registration order: version 1 starts with
// btclike_transaction_verbose and ends with version. The loop must stop at the first failure,
// because that failure may already have rolled back the tables made before it.
bool VelkorDatabaseCreatorV1::CreateTables(Database& database) {
    for (const auto& [name, create] : registry_) {
        if (!create(database)) {
            return false;
        }
    }
    return true;
}

// Tables are looked up by name only, so one that still has an older version's columns is not
// reported.
bool VelkorDatabaseCreatorV1::HasMissingTables(Database& database) {
    for (const auto& entry : registry_) {
        if (!TableExists(entry.first, database)) {
            return true;
        }
    }
    return false;
}

// A table name cannot be bound as a parameter, so it becomes part of the SQL text and must pass
// IsSchemaTableName first. IF EXISTS makes dropping an absent table succeed.
bool VelkorDatabaseCreatorV1::DropTable(const std::string& name, Database& database) {
    if (!IsSchemaTableName(name)) {
        return false;
    }
    return RunStatement(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(QString::fromStdString(name)),
                        database);
}

bool VelkorDatabaseCreatorV1::DropTables(Database& database) {
    return ForEachRegistered(&VelkorDatabaseCreatorV1::DropTable, database);
}

// Removes the rows and keeps the table. Unlike DropTable it has no IF EXISTS, so the table must be
// present; ClearTables stops with false at a registered table that is missing.
bool VelkorDatabaseCreatorV1::ClearTable(const std::string& name, Database& database) {
    if (!IsSchemaTableName(name)) {
        return false;
    }
    return RunStatement(QStringLiteral("DELETE FROM %1;").arg(QString::fromStdString(name)), database);
}

bool VelkorDatabaseCreatorV1::ClearTables(Database& database) {
    return ForEachRegistered(&VelkorDatabaseCreatorV1::ClearTable, database);
}

// The registry keeps the old name: once orders is renamed, HasMissingTables returns true until
// orders is created again.
bool VelkorDatabaseCreatorV1::RenameTable(const std::string& oldName, const std::string& newName,
                                          Database& database) {
    if (!IsSchemaTableName(oldName) || !IsSchemaTableName(newName)) {
        return false;
    }
    // One arg call with both names fills the two places in a single pass, so text in the first
    // name is not taken for a place marker.
    return RunStatement(QStringLiteral("ALTER TABLE %1 RENAME TO %2;")
                            .arg(QString::fromStdString(oldName), QString::fromStdString(newName)),
                        database);
}

// A call through a pointer to a virtual member still reaches the most derived override, so a later
// version's DropTable or ClearTable would be used. An empty registry gives true.
bool VelkorDatabaseCreatorV1::ForEachRegistered(bool (VelkorDatabaseCreatorV1::*operation)(const std::string&,
                                                                                           Database&),
                                                Database& database) {
    for (const auto& entry : registry_) {
        if (!(this->*operation)(entry.first, database)) {
            return false;
        }
    }
    return true;
}

void VelkorDatabaseCreatorV1::Register(const std::string& name, CreateFunction function) {
    registry_[name] = std::move(function);
}

// Erasing a name that is not registered does nothing.
void VelkorDatabaseCreatorV1::Unregister(const std::string& name) {
    registry_.erase(name);
}

// The name serves only the existence check; the table made is the one named inside the statement.
// The two must agree, or a second call would miss the existing table and its CREATE would fail.
bool VelkorDatabaseCreatorV1::CreateFromStatement(const std::string& name, const char* statement,
                                                  Database& database) {
    if (TableExists(name, database)) {
        return true;
    }
    if (!RunStatement(QString::fromUtf8(statement), database)) {
        database.Rollback();
        return false;
    }
    return true;
}

// An existing version table keeps its row even if that row holds another version: a version 4
// creator run on a version 1 database leaves the 1 in place.
bool VelkorDatabaseCreatorV1::CreateVersionTable(Database& database) {
    if (TableExists("version", database)) {
        return true;
    }
    QSqlQuery query = database.CreateQuery();
    if (!Query::Prepare(
            query,
            QStringLiteral("CREATE TABLE version (database_version      BIGINT NOT NULL,"
                           "product_version_major BIGINT NOT NULL,product_version_minor BIGINT NOT NULL,"
                           "product_version_patch BIGINT NOT NULL,product_version_full  TEXT NOT NULL);")) ||
        !Query::Exec(query)) {
        database.Rollback();
        return false;
    }
    // Releases the finished CREATE statement before the same query object is prepared again.
    query.clear();
    if (!Query::Prepare(
            query,
            QStringLiteral("INSERT INTO version (database_version, product_version_major, "
                           "product_version_minor, product_version_patch, product_version_full) "
                           "VALUES (:database_version, :product_version_major, "
                           ":product_version_minor, :product_version_patch, :product_version_full);"))) {
        return false;
    }
    // GetVersion is virtual and runs after construction, so a version 4 object passes 4 here.
    BindVersionRow(query, GetVersion());
    if (!Query::Exec(query)) {
        database.Rollback();
        return false;
    }
    return true;
}

// The lambdas only store the calls. Calling a create operation directly in this constructor would
// not reach a derived override, as the derived part does not exist yet.
VelkorDatabaseCreatorV1::VelkorDatabaseCreatorV1() {
    Register("version", [this](Database& database) { return CreateVersionTable(database); });
    Register("orders", [this](Database& database) { return CreateOrdersTable(database); });
    Register("swaps", [this](Database& database) { return CreateSwapsTable(database); });
    Register("btclike_transaction_verbose",
             [this](Database& database) { return CreateBtclikeTransactionVerboseTable(database); });
    Register("ethlike_transaction_verbose",
             [this](Database& database) { return CreateEthlikeTransactionVerboseTable(database); });
    Register("transactions_history",
             [this](Database& database) { return CreateTransactionsHistoryTable(database); });
}

unsigned VelkorDatabaseCreatorV1::GetVersion() const {
    return 1;
}

bool VelkorDatabaseCreatorV1::CreateOrdersTable(Database& database) {
    return CreateFromStatement("orders",
                               "CREATE TABLE orders (order_id  TEXT PRIMARY KEY NOT NULL,"
                               "json_data BLOB NOT NULL);",
                               database);
}

// The state has a column beside json_data, so SQL can select rows by it without reading the blob.
bool VelkorDatabaseCreatorV1::CreateSwapsTable(Database& database) {
    return CreateFromStatement(
        "swaps",
        "CREATE TABLE swaps (order_id  TEXT PRIMARY KEY NOT NULL,json_data BLOB NOT NULL,"
        "state     BIGINT NOT NULL);",
        database);
}

bool VelkorDatabaseCreatorV1::CreateBtclikeTransactionVerboseTable(Database& database) {
    return CreateFromStatement(
        "btclike_transaction_verbose",
        "CREATE TABLE btclike_transaction_verbose (tx_hash      TEXT PRIMARY KEY NOT NULL,"
        "json_data    BLOB NOT NULL,block_height BIGINT NOT NULL,"
        "timestamp    BIGINT NOT NULL);",
        database);
}

bool VelkorDatabaseCreatorV1::CreateEthlikeTransactionVerboseTable(Database& database) {
    return CreateFromStatement(
        "ethlike_transaction_verbose",
        "CREATE TABLE ethlike_transaction_verbose (tx_hash      TEXT PRIMARY KEY NOT NULL,"
        "type         TEXT NOT NULL,json_data    BLOB NOT NULL,"
        "block_height BIGINT NOT NULL,timestamp    BIGINT NOT NULL);",
        database);
}

// from and to are SQL keywords, so they need the brackets to serve as column names. Only to may be
// NULL; a row without a from value is refused.
bool VelkorDatabaseCreatorV1::CreateTransactionsHistoryTable(Database& database) {
    return CreateFromStatement("transactions_history",
                               "CREATE TABLE transactions_history (tx_hash       TEXT PRIMARY KEY NOT NULL,"
                               "amount        TEXT NOT NULL,currency_name TEXT NOT NULL,"
                               "direction     BOOLEAN NOT NULL,[from]        TEXT NOT NULL,"
                               "[to]          TEXT NULL,timestamp     BIGINT NOT NULL,"
                               "mined         BOOLEAN NOT NULL);",
                               database);
}

}  // namespace velkor::core::database::sql
