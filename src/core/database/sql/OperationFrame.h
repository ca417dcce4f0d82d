#pragma once

#include "core/database/sql/Database.h"
#include "core/database/sql/StoreOwner.h"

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

// Runs `body` inside the frame every store operation uses, on the file's own thread: open the
// file unless it is open, begin a transaction, run, commit. A false body, a failed commit or an
// exception rolls the transaction back (the exception then reaches the caller) and closes the
// connection, so that the next operation starts on a fresh one.
template <typename Body>
bool RunInTransaction(const DatabaseSettings& settings, Body&& body) {
    bool committed = false;
    StoreOwner::Run(settings, [&](Database& database) {
        if (!database.Open() || !database.Transaction() || !body(database) || !database.Commit()) {
            return false;
        }
        committed = true;
        return true;
    });
    return committed;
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
