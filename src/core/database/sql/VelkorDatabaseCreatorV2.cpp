/*
 * Adds five tables to the six of version 1 and gives two of those six new columns. The base
 * constructor fills the registry first and this one adds its names to it, while the two overrides
 * are reached through the entries already there. Since an existing table is accepted as it stands,
 * the new columns appear only if the table is absent when its create operation runs.
 */
#include "core/database/sql/VelkorDatabaseCreatorV2.h"

namespace velkor::core::database::sql {

// The order of these calls has no effect on creation: the registry sorts by name, so btc_balance
// is made before btc_utxos.
VelkorDatabaseCreatorV2::VelkorDatabaseCreatorV2() {
    Register("btc_utxos", [this](Database& database) { return CreateBtcUtxosTable(database); });
    Register("btc_balance", [this](Database& database) { return CreateBtcBalanceTable(database); });
    Register("btc_tx_history", [this](Database& database) { return CreateBtcTxHistoryTable(database); });
    Register("hdwallet_address_state",
             [this](Database& database) { return CreateHdwalletAddressStateTable(database); });
    Register("coins", [this](Database& database) { return CreateCoinsTable(database); });
}

unsigned VelkorDatabaseCreatorV2::GetVersion() const {
    return 2;
}

// deriv_path alone is the key, so a plain second insert for the same path is refused, whatever its
// timestamp.
bool VelkorDatabaseCreatorV2::CreateBtcUtxosTable(Database& database) {
    return CreateFromStatement("btc_utxos",
                               "CREATE TABLE btc_utxos (deriv_path TEXT PRIMARY KEY NOT NULL,"
                               "timestamp  BIGINT NOT NULL,data       BLOB NOT NULL);",
                               database);
}

// Both balances are TEXT, so sorting or comparing them in SQL goes by characters, where "10" comes
// before "9", unless they are converted.
bool VelkorDatabaseCreatorV2::CreateBtcBalanceTable(Database& database) {
    return CreateFromStatement("btc_balance",
                               "CREATE TABLE btc_balance (deriv_path  TEXT PRIMARY KEY NOT NULL,"
                               "timestamp   BIGINT NOT NULL,confirmed   TEXT NOT NULL,"
                               "unconfirmed TEXT NOT NULL);",
                               database);
}

bool VelkorDatabaseCreatorV2::CreateBtcTxHistoryTable(Database& database) {
    return CreateFromStatement("btc_tx_history",
                               "CREATE TABLE btc_tx_history (deriv_path TEXT PRIMARY KEY NOT NULL,"
                               "timestamp  BIGINT NOT NULL,data       BLOB NOT NULL);",
                               database);
}

bool VelkorDatabaseCreatorV2::CreateHdwalletAddressStateTable(Database& database) {
    return CreateFromStatement("hdwallet_address_state",
                               "CREATE TABLE hdwallet_address_state (deriv_path TEXT PRIMARY KEY NOT NULL,"
                               "data       BLOB NOT NULL);",
                               database);
}

// Nothing here makes type unique: the table would accept two rows for one type, and
// AddOrUpdateCoins is what keeps them to one.
bool VelkorDatabaseCreatorV2::CreateCoinsTable(Database& database) {
    return CreateFromStatement("coins", "CREATE TABLE coins (type TEXT NOT NULL,data BLOB NOT NULL);",
                               database);
}

// Differs from version 1 by coin_uid, which is NOT NULL without a default, so an insert has to
// supply it.
bool VelkorDatabaseCreatorV2::CreateEthlikeTransactionVerboseTable(Database& database) {
    return CreateFromStatement(
        "ethlike_transaction_verbose",
        "CREATE TABLE ethlike_transaction_verbose (tx_hash      TEXT PRIMARY KEY NOT NULL,"
        "coin_uid     TEXT NOT NULL,type         TEXT NOT NULL,"
        "json_data    BLOB NOT NULL,block_height BIGINT NOT NULL,"
        "timestamp    BIGINT NOT NULL);",
        database);
}

// coin_uid takes the place of currency_name, and direction and mined become INTEGER. A from value
// is still required.
bool VelkorDatabaseCreatorV2::CreateTransactionsHistoryTable(Database& database) {
    return CreateFromStatement("transactions_history",
                               "CREATE TABLE transactions_history (tx_hash   TEXT PRIMARY KEY NOT NULL,"
                               "coin_uid  TEXT NOT NULL,amount    TEXT NOT NULL,direction INTEGER NOT NULL,"
                               "[from]    TEXT NOT NULL,[to]      TEXT NULL,timestamp BIGINT NOT NULL,"
                               "mined     INTEGER NOT NULL);",
                               database);
}

}  // namespace velkor::core::database::sql
