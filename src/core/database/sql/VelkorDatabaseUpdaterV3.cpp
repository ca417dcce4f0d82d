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
        QStringLiteral(
            "INSERT INTO transactions_history (tx_hash, coin_uid, amount, direction, `from`, `to`, "
            "timestamp, mined) VALUES (:tx_hash, :coin_uid, :amount, :direction, :from, :to, "
            ":timestamp, :mined);"),
        [](const QSqlQuery& row, QSqlQuery& insert) {
            insert.bindValue(QStringLiteral(":tx_hash"), row.value(0).toString());
            insert.bindValue(QStringLiteral(":coin_uid"), row.value(1).toString());
            insert.bindValue(QStringLiteral(":amount"), row.value(2).toString());
            insert.bindValue(QStringLiteral(":direction"), row.value(3).toInt());
            insert.bindValue(QStringLiteral(":from"), row.value(4).toString());
            insert.bindValue(QStringLiteral(":to"), row.value(5).toString());
            insert.bindValue(QStringLiteral(":timestamp"), row.value(6).toLongLong());
            insert.bindValue(QStringLiteral(":mined"), row.value(7).toInt());
            return true;
        },
        database);
}

}  // namespace velkor::core::database::sql
