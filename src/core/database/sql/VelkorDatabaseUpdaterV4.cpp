/*
 * Drops tables of the old layouts without copying their rows, including the transactions_history
 * that version 3 rebuilds. NeedsUpdate detects leftovers by table name, or by column count for
 * hdwallet_address_state.
 */
#include "core/database/sql/VelkorDatabaseUpdaterV4.h"

#include "core/database/sql/ICreator.h"
#include "core/database/sql/ICreators.h"

namespace velkor::core::database::sql {

unsigned VelkorDatabaseUpdaterV4::GetFromVersion() const {
    return 3;
}

unsigned VelkorDatabaseUpdaterV4::GetToVersion() const {
    return 4;
}

bool VelkorDatabaseUpdaterV4::NeedsUpdate(Database& database) {
    if (IUpdater::NeedsUpdate(database)) {
        return true;
    }
    for (const char* name : {"btc_utxos", "btc_balance", "btc_tx_history", "btclike_transaction_verbose",
                             "transactions_history"}) {
        if (TableExists(name, database)) {
            return true;
        }
    }
    // This name alone proves nothing: the table may remain if it has exactly 3 columns. Unreadable
    // columns ask for the update.
    if (!TableExists("hdwallet_address_state", database)) {
        return false;
    }
    const auto columns = ReadTableColumns("hdwallet_address_state", database);
    return !columns || columns->size() != 3;
}

bool VelkorDatabaseUpdaterV4::Update(Database& database) {
    if (!StoredVersionIsFrom(database)) {
        return false;
    }
    // The creator of version 3, the starting version, does the dropping.
    const auto creator = GetCreators() ? GetCreators()->GetCreator(GetFromVersion()) : std::nullopt;
    if (!creator) {
        return false;
    }
    // Here hdwallet_address_state is dropped whatever its column count.
    for (const char* name : {"btc_utxos", "btc_balance", "btc_tx_history", "btclike_transaction_verbose",
                             "transactions_history", "hdwallet_address_state"}) {
        if (!(*creator)->DropTable(name, database)) {
            return false;
        }
    }
    return true;
}

}  // namespace velkor::core::database::sql
