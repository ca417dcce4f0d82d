/*
 * Update succeeds without touching a table, and NeedsUpdate stays the one inherited from version
 * 4.
 */
#include "core/database/sql/VelkorDatabaseUpdaterV5.h"

namespace velkor::core::database::sql {

unsigned VelkorDatabaseUpdaterV5::GetFromVersion() const {
    return 4;
}

unsigned VelkorDatabaseUpdaterV5::GetToVersion() const {
    return 5;
}

bool VelkorDatabaseUpdaterV5::Update(Database&) {
    return true;
}

}  // namespace velkor::core::database::sql
