#pragma once

#include "core/database/sql/ConnectionHandle.h"
#include "core/database/sql/Database.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velkor::core::hdwallet {
class DerivationPath;
}

namespace velkor::core::database::sql {

// Values bound by name to one statement.
using Binds = std::vector<std::pair<QString, QVariant>>;

// Runs `body` inside the frame every store operation uses: acquire the file, begin a transaction,
// run, commit (rolling back when the commit fails). A false body returns false without commit:
// releasing the connection discards the open transaction. Exceptions leave through the handle,
// which closes the file and releases its lock.
template <typename Body>
bool RunInTransaction(const DatabaseSettings& settings, Body&& body) {
    ConnectionHandle handle = AcquireConnection(settings);
    Database& database = handle.GetDatabase();
    if (!database.IsOpen() || !database.Transaction()) {
        return false;
    }
    if (!body(database)) {
        return false;
    }
    if (!database.Commit()) {
        database.Rollback();
        return false;
    }
    return true;
}

// Prepares the statement, binds the values by name and executes it; false (logged) on failure.
bool Execute(QSqlQuery& query, const QString& statement, const Binds& binds);

// The three statements of a single-row write: a probe on the key, then UPDATE or INSERT.
struct UpsertStatements {
    QString probe;
    QString update;
    QString insert;
};

// Probes the key, then updates or inserts the row with the key and value binds. The row exists
// when the probe's first column equals `keyText` as text or, without one, is the integer 1.
bool Upsert(Database& database, const UpsertStatements& statements, const Binds& keys, const Binds& values,
            const std::optional<QString>& keyText = std::nullopt);

// Text of a UTF-8 std::string for binding.
inline QVariant Text(const std::string& text) {
    return QVariant(QString::fromStdString(text));
}

// The SQL NULL.
inline QVariant Null() {
    return QVariant();
}

// A column value copied as text, keeping SQL NULL as NULL.
inline QVariant TextOrNull(const QVariant& value) {
    return value.isNull() ? QVariant() : QVariant(value.toString());
}

// ":coin_uid" and ":deriv_path" (the path's text form) of the per-address tables.
Binds CoinAndPath(const std::string& coinUid, const hdwallet::DerivationPath& path);

// Milliseconds since the Unix epoch, for the write-time columns.
qint64 NowMilliseconds();

}  // namespace velkor::core::database::sql
