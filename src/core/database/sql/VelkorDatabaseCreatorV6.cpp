/*
 * Swaps the callbacks for orders and message_confirm for ones that create tables with a text key
 * and a data BLOB, leaving the base classes' other registrations as they are.
 */
#include "core/database/sql/VelkorDatabaseCreatorV6.h"

namespace velkor::core::database::sql {

VelkorDatabaseCreatorV6::VelkorDatabaseCreatorV6() {
    // The base constructors have already run here, so whatever they registered under these two
    // names is taken out before the new callbacks go in.
    Unregister("orders");
    Unregister("message_confirm");
    Register("orders", [this](Database& database) { return CreateOrdersTable(database); });
    Register("message_confirm", [this](Database& database) { return CreateMessageConfirmTable(database); });
}

unsigned VelkorDatabaseCreatorV6::GetVersion() const {
    return 6;
}

bool VelkorDatabaseCreatorV6::CreateOrdersTable(Database& database) {
    return CreateFromStatement(
        "orders", "CREATE TABLE orders (order_id  TEXT PRIMARY KEY NOT NULL,data BLOB NOT NULL);", database);
}

bool VelkorDatabaseCreatorV6::CreateMessageConfirmTable(Database& database) {
    return CreateFromStatement("message_confirm",
                               "CREATE TABLE message_confirm (uuid      TEXT PRIMARY KEY NOT NULL,"
                               "confirmed BOOL NOT NULL,timestamp BIGINT NOT NULL,data      BLOB NOT NULL);",
                               database);
}

}  // namespace velkor::core::database::sql
