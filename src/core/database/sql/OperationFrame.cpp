/*
 * Runs prepared statements with named binds and builds single-row writes from them. Upsert calls
 * Execute twice on one query, first for the probe and then for the chosen write.
 */
#include "core/database/sql/OperationFrame.h"

#include "core/database/sql/Query.h"
#include "core/hdwallet/DerivationPath.h"

#include <QDateTime>

namespace velkor::core::database::sql {

bool Execute(QSqlQuery& query, const QString& statement, const Binds& binds) {
    if (!Query::Prepare(query, statement)) {
        return false;
    }
    for (const auto& [name, value] : binds) {
        query.bindValue(name, value);
    }
    return Query::Exec(query);
}

bool Upsert(Database& database, const UpsertStatements& statements, const Binds& keys, const Binds& values,
            const std::optional<QString>& keyText) {
    QSqlQuery query = database.CreateQuery();
    if (!Execute(query, statements.probe, keys)) {
        return false;
    }
    bool exists = false;
    if (query.next()) {
        // With a key text of "ab", a probe returning "AB" does not match, so INSERT is chosen;
        // without a key text, a returned 1 chooses UPDATE.
        exists = keyText ? query.value(0).toString() == *keyText : query.value(0).toLongLong() == 1;
    }
    // Releases the probe's result before the same query object is prepared again.
    query.clear();
    Binds all = keys;
    all.insert(all.end(), values.begin(), values.end());
    return Execute(query, exists ? statements.update : statements.insert, all);
}

Binds CoinAndPath(const std::string& coinUid, const hdwallet::DerivationPath& path) {
    return {{QStringLiteral(":coin_uid"), Text(coinUid)},
            {QStringLiteral(":deriv_path"), Text(path.ToString())}};
}

qint64 NowMilliseconds() {
    return QDateTime::currentMSecsSinceEpoch();
}

}  // namespace velkor::core::database::sql
