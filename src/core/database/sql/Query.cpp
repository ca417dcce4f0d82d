/*
 * Wraps the prepare and exec steps of a QSqlQuery so that callers get a plain bool, while the
 * driver's native code and message go to the Database log.
 */
#include "core/database/sql/Query.h"

#include "app/utils/Log.h"

#include <QSqlError>

namespace velkor::core::database::sql {

bool Query::Prepare(QSqlQuery& query, const QString& statement) {
    if (query.prepare(statement)) {
        return true;
    }
    // The error is kept by the query object, so it is read before that query runs again.
    const QSqlError error = query.lastError();
    VLOG_ERROR(velkor::log::Database) << "Prepare query error: code " << error.nativeErrorCode().toStdString()
                                      << " - " << error.text().toStdString();
    return false;
}

bool Query::Exec(QSqlQuery& query) {
    if (query.exec()) {
        return true;
    }
    const QSqlError error = query.lastError();
    VLOG_ERROR(velkor::log::Database) << "Exec query error: code " << error.nativeErrorCode().toStdString()
                                      << " - " << error.text().toStdString();
    return false;
}

}  // namespace velkor::core::database::sql
