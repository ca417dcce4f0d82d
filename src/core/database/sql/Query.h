#pragma once

#include <QSqlQuery>
#include <QString>

namespace velkor::core::database::sql {

// The two query calls of the store; every failure is logged here, once, with the driver's code.
class Query {
public:
    // Prepares the statement; false, logged, when the driver rejects it.
    static bool Prepare(QSqlQuery& query, const QString& statement);
    // Executes the prepared statement with the values bound so far; false, logged, on failure.
    static bool Exec(QSqlQuery& query);
};

}  // namespace velkor::core::database::sql
