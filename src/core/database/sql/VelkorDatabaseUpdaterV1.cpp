/*
 * Changes nothing in the database: both versions are 1 and Update simply reports success. The
 * table lookup is shared with the later updaters, which inherit it.
 */
#include "core/database/sql/VelkorDatabaseUpdaterV1.h"

#include "core/database/sql/SchemaQueries.h"

namespace velkor::core::database::sql {

unsigned VelkorDatabaseUpdaterV1::GetFromVersion() const {
    return 1;
}

unsigned VelkorDatabaseUpdaterV1::GetToVersion() const {
    return 1;
}

bool VelkorDatabaseUpdaterV1::Update(Database&) {
    return true;
}

bool VelkorDatabaseUpdaterV1::TableExists(const std::string& name, Database& database) {
    return SchemaTableExists(name, database);
}

}  // namespace velkor::core::database::sql
