#include "core/database/sql/SchemaQueries.h"

#include "core/database/sql/Database.h"
#include "core/database/sql/ICreator.h"
#include "core/database/sql/Query.h"

#include <QVariant>

#include <set>

namespace velkor::core::database::sql {

bool SchemaTableExists(const std::string& name, Database& database) {
    QSqlQuery query = database.CreateQuery();
    if (!Query::Prepare(
            query,
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=:table_name;"))) {
        return false;
    }
    const QString wanted = QString::fromStdString(name);
    query.bindValue(QStringLiteral(":table_name"), wanted);
    if (!Query::Exec(query)) {
        return false;
    }
    // Without a matching row next() is false. The comparison is case-sensitive, so "Orders" does
    // not find "orders".
    return query.next() && query.value(0).toString() == wanted;
}

std::optional<std::vector<ColumnInfo>> ReadSchemaTableColumns(const std::string& name, Database& database) {
    // Must stay ahead of the statement below, which takes the name unquoted.
    if (!IsSchemaTableName(name)) {
        return std::nullopt;
    }
    QSqlQuery query = database.CreateQuery();
    if (!Query::Prepare(query, QStringLiteral("PRAGMA table_info(%1);").arg(QString::fromStdString(name))) ||
        !Query::Exec(query)) {
        return std::nullopt;
    }
    std::vector<ColumnInfo> columns;
    while (query.next()) {
        columns.push_back(
            ColumnInfo{query.value(0).toString().toStdString(), query.value(1).toString().toStdString(),
                       query.value(2).toString().toStdString(), query.value(3).toString().toStdString(),
                       query.value(4).toString().toStdString()});
    }
    return columns;
}

// Only binds: the caller prepares a statement with these five placeholders beforehand and executes
// it afterwards.
void BindVersionRow(QSqlQuery& query, unsigned version) {
    query.bindValue(QStringLiteral(":database_version"), static_cast<qulonglong>(version));
    query.bindValue(QStringLiteral(":product_version_major"), kProductVersionMajor);
    query.bindValue(QStringLiteral(":product_version_minor"), kProductVersionMinor);
    query.bindValue(QStringLiteral(":product_version_patch"), kProductVersionPatch);
    query.bindValue(QStringLiteral(":product_version_full"), QString::fromUtf8(kProductVersionFull));
}

bool IsSchemaTableName(const std::string& name) {
    // A table added to the schema needs its name here too, or ReadSchemaTableColumns gives nothing
    // for it and VelkorDatabase::IsForeignFile does not count it as a known table.
    static const std::set<std::string> names = {"version",
                                                "orders",
                                                "swaps",
                                                "btclike_transaction_verbose",
                                                "ethlike_transaction_verbose",
                                                "transactions_history",
                                                "btc_utxos",
                                                "btc_balance",
                                                "btc_tx_history",
                                                "hdwallet_address_state",
                                                "coins",
                                                "coin_swaps",
                                                "xmr_address",
                                                "xmr_transfers",
                                                "message_confirm",
                                                "btc_like_utxos",
                                                "btc_like_balance",
                                                "btc_like_tx_history",
                                                "btc_like_tx_verbose",
                                                "eth_like_tx_verbose",
                                                "tx_history",
                                                "user_data"};
    static const std::string suffix = "_old";
    if (names.count(name) != 0) {
        return true;
    }
    // For "orders_old" the last 4 characters match and the remaining "orders" is in the set. The
    // size test comes first so that the subtraction cannot wrap, and it refuses a bare "_old".
    // Only one suffix is removed: "orders_old_old" leaves "orders_old", which is refused.
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           names.count(name.substr(0, name.size() - suffix.size())) != 0;
}

}  // namespace velkor::core::database::sql
