/*
 * Adds four tables to the eleven of version 2 and relaxes one column of transactions_history. The
 * constructors of versions 1 and 2 run first, so the new names join a registry that already holds
 * theirs. The entry for transactions_history comes from version 1 and reaches the override here by
 * virtual dispatch.
 */
#include "core/database/sql/VelkorDatabaseCreatorV3.h"

namespace velkor::core::database::sql {

VelkorDatabaseCreatorV3::VelkorDatabaseCreatorV3() {
    Register("coin_swaps", [this](Database& database) { return CreateCoinSwapsTable(database); });
    Register("xmr_address", [this](Database& database) { return CreateXmrAddressTable(database); });
    Register("xmr_transfers", [this](Database& database) { return CreateXmrTransfersTable(database); });
    Register("message_confirm", [this](Database& database) { return CreateMessageConfirmTable(database); });
}

unsigned VelkorDatabaseCreatorV3::GetVersion() const {
    return 3;
}

// The \t escapes put tabs into the SQL, where they are plain white space between a column name and
// its type. finished and sm_end are separate columns, so rows can be selected by them without
// decoding data.
bool VelkorDatabaseCreatorV3::CreateCoinSwapsTable(Database& database) {
    return CreateFromStatement("coin_swaps",
                               "CREATE TABLE coin_swaps (swap_id\t TEXT PRIMARY KEY NOT NULL,"
                               "finished BOOL NOT NULL,sm_end\t BOOL NOT NULL,data\t BLOB NOT NULL);",
                               database);
}

// Only deriv_path is unique: two paths may carry the same pair of account_index and address_index.
bool VelkorDatabaseCreatorV3::CreateXmrAddressTable(Database& database) {
    return CreateFromStatement("xmr_address",
                               "CREATE TABLE xmr_address (deriv_path    TEXT PRIMARY KEY NOT NULL,"
                               "account_index BIGINT NOT NULL,address_index BIGINT NOT NULL,"
                               "data          BLOB NOT NULL);",
                               database);
}

// txid alone is the key, so a second row with the same txid is refused even if its type differs.
bool VelkorDatabaseCreatorV3::CreateXmrTransfersTable(Database& database) {
    return CreateFromStatement("xmr_transfers",
                               "CREATE TABLE xmr_transfers (txid          TEXT PRIMARY KEY NOT NULL,"
                               "type          TEXT NOT NULL,block_height  BIGINT NOT NULL,"
                               "timestamp     BIGINT NOT NULL,confirmations BIGINT NOT NULL,"
                               "data          BLOB NOT NULL);",
                               database);
}

// confirmed has no default, so an insert must state it even when the value is false.
bool VelkorDatabaseCreatorV3::CreateMessageConfirmTable(Database& database) {
    return CreateFromStatement("message_confirm",
                               "CREATE TABLE message_confirm (uuid          TEXT PRIMARY KEY NOT NULL,"
                               "confirmed     BOOL NOT NULL,timestamp     BIGINT NOT NULL,"
                               "address       TEXT NOT NULL,data          BLOB NOT NULL);",
                               database);
}

// The one change from version 2 is that from may be NULL. A table made by version 2 keeps its NOT
// NULL, since CreateFromStatement returns before running this statement.
bool VelkorDatabaseCreatorV3::CreateTransactionsHistoryTable(Database& database) {
    return CreateFromStatement("transactions_history",
                               "CREATE TABLE transactions_history (tx_hash   TEXT PRIMARY KEY NOT NULL,"
                               "coin_uid  TEXT NOT NULL,amount    TEXT NOT NULL,direction INTEGER NOT NULL,"
                               "[from]    TEXT NULL,[to]      TEXT NULL,timestamp BIGINT NOT NULL,"
                               "mined     INTEGER NOT NULL);",
                               database);
}

}  // namespace velkor::core::database::sql
