#include "core/database/sql/VelkorDatabaseUpdaterV6.h"

#include "core/database/sql/ICreator.h"
#include "core/database/sql/ICreators.h"

namespace velkor::core::database::sql {

unsigned VelkorDatabaseUpdaterV6::GetFromVersion() const {
    return 5;
}

unsigned VelkorDatabaseUpdaterV6::GetToVersion() const {
    return 6;
}

bool VelkorDatabaseUpdaterV6::NeedsUpdate(Database& database) {
    if (IUpdater::NeedsUpdate(database)) {
        return true;
    }
    if (!TableExists("orders", database)) {
        return false;
    }
    const auto columns = ReadTableColumns("orders", database);
    if (!columns) {
        return true;
    }
    if (columns->size() < 2) {
        return false;
    }
    return (*columns)[1].name == "json_data";
}

bool VelkorDatabaseUpdaterV6::Update(Database& database) {
    if (GetCreators() == nullptr) {
        return false;
    }
    return RewriteOrders(database) && EncryptCoinSwaps(database) && RebuildMessageConfirm(database);
}

// Stored plain rows of version 5 need the row cipher and the order tables to move; until those
// are part of this build a file holding such rows is refused (the run rolls back, the file stays
// as it was). Empty tables are moved to their version 6 layouts.
bool VelkorDatabaseUpdaterV6::RewriteOrders(Database& database) {
    if (TableExists("orders", database)) {
        const auto v5 = GetCreators()->GetCreator(5);
        if (HasRows("orders", database) || !v5 || !(*v5)->DropTable("orders", database)) {
            return false;
        }
    }
    const auto v6 = GetCreators()->GetCreator(6);
    return v6 && (*v6)->CreateTable("orders", database);
}

bool VelkorDatabaseUpdaterV6::EncryptCoinSwaps(Database& database) {
    return !TableExists("coin_swaps", database) || !HasRows("coin_swaps", database);
}

bool VelkorDatabaseUpdaterV6::RebuildMessageConfirm(Database& database) {
    if (TableExists("message_confirm", database)) {
        const auto v5 = GetCreators()->GetCreator(5);
        if (HasRows("message_confirm", database) || !v5 || !(*v5)->DropTable("message_confirm", database)) {
            return false;
        }
    }
    const auto v6 = GetCreators()->GetCreator(6);
    return v6 && (*v6)->CreateTable("message_confirm", database);
}

}  // namespace velkor::core::database::sql
