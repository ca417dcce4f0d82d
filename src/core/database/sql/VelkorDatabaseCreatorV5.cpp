/*
 * Adds the user_data table to what the version 4 base sets up, by registering a callback under the
 * table's name that runs a CREATE statement keyed on a unique, non-null text key.
 */
#include "core/database/sql/VelkorDatabaseCreatorV5.h"

namespace velkor::core::database::sql {

VelkorDatabaseCreatorV5::VelkorDatabaseCreatorV5() {
    Register("user_data", [this](Database& database) { return CreateUserDataTable(database); });
}

unsigned VelkorDatabaseCreatorV5::GetVersion() const {
    return 5;
}

bool VelkorDatabaseCreatorV5::CreateUserDataTable(Database& database) {
    return CreateFromStatement("user_data",
                               "CREATE TABLE user_data (key   TEXT NOT NULL,value BLOB NOT NULL,"
                               "PRIMARY KEY (key));",
                               database);
}

}  // namespace velkor::core::database::sql
