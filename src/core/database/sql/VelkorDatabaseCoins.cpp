/*
 * Stores one compressed JSON document per coin type in the coins table and reads it back. Both
 * methods do their database work in a callback given to RunInTransaction, and the callback returns
 * whether its statements ran. Writing goes from object to JSON text to compressed blob; reading
 * takes the same path backwards.
 */
#include "core/coins/Coins.h"
#include "core/database/sql/OperationFrame.h"
#include "core/database/sql/StoredJson.h"
#include "core/database/sql/VelkorDatabase.h"

#include <QByteArray>

namespace velkor::core::database::sql {

bool VelkorDatabase::AddOrUpdateCoins(const std::string& type, const coins::Coins& coins) {
    nlohmann::json json;
    coins.ToJson(json);
    // Level 9 is zlib's strongest and slowest. GetCoins undoes this step with qUncompress, so the
    // two must change together.
    const QByteArray data = qCompress(QByteArray::fromStdString(json.dump()), 9);
    return RunInTransaction(settings_, [&](Database& database) {
        // The table has no key: the probe on the type keeps one row per type.
        return Upsert(database,
                      {QStringLiteral("SELECT type FROM coins WHERE type = :type;"),
                       QStringLiteral("UPDATE coins SET type = :type, data = :data WHERE type = :type;"),
                       QStringLiteral("INSERT INTO coins (type, data) VALUES (:type, :data);")},
                      {{QStringLiteral(":type"), Text(type)}}, {{QStringLiteral(":data"), QVariant(data)}},
                      QString::fromStdString(type));
    });
}

// The callback's true means the query ran, not that coins were found: with no row, or a blob that
// yields no JSON, the caller's coins keeps its former value.
bool VelkorDatabase::GetCoins(const std::string& type, std::optional<coins::Coins>& coins) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query, QStringLiteral("SELECT type, data FROM coins WHERE type = :type;"),
                     {{QStringLiteral(":type"), Text(type)}})) {
            return false;
        }
        if (query.next() && query.value(0).toString() == QString::fromStdString(type)) {
            const QByteArray text = qUncompress(query.value(1).toByteArray());
            if (const auto json = ParseStoredJson(QString::fromUtf8(text))) {
                coins::Coins read(false);
                coins::Coins::FromJson(*json, read);
                coins = std::move(read);
            }
        }
        return true;
    });
}

}  // namespace velkor::core::database::sql
