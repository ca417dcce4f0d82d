/*
 * Replaces six tables of the earlier versions with six under new names and rebuilds the key of
 * hdwallet_address_state, so that rows are kept apart by coin_uid. The constructor takes the old
 * names out of the inherited registry and adds the new ones, which leaves fifteen tables, as in
 * version 3. No rows are copied and no old table is dropped here; the registry only decides what
 * the bulk operations act on.
 */
#include "core/database/sql/VelkorDatabaseCreatorV4.h"

namespace velkor::core::database::sql {

// The base constructors have already registered these names. Left in, they would make CreateTables
// build the old tables too and HasMissingTables return true when they are absent. Once they are
// out, DropTables and ClearTables pass over old tables still in the database.
VelkorDatabaseCreatorV4::VelkorDatabaseCreatorV4() {
    Unregister("btc_utxos");
    Unregister("btc_balance");
    Unregister("btc_tx_history");
    Unregister("btclike_transaction_verbose");
    Unregister("ethlike_transaction_verbose");
    Unregister("transactions_history");
    Register("btc_like_utxos", [this](Database& database) { return CreateBtcLikeUtxosTable(database); });
    Register("btc_like_balance", [this](Database& database) { return CreateBtcLikeBalanceTable(database); });
    Register("btc_like_tx_history",
             [this](Database& database) { return CreateBtcLikeTxHistoryTable(database); });
    Register("btc_like_tx_verbose",
             [this](Database& database) { return CreateBtcLikeTxVerboseTable(database); });
    Register("eth_like_tx_verbose",
             [this](Database& database) { return CreateEthLikeTxVerboseTable(database); });
    Register("tx_history", [this](Database& database) { return CreateTxHistoryTable(database); });
}

unsigned VelkorDatabaseCreatorV4::GetVersion() const {
    return 4;
}

// The pair is the key, so the same deriv_path may appear once under each coin_uid: ("a", "p") and
// ("b", "p") are two rows, where btc_utxos allowed a single row for "p".
bool VelkorDatabaseCreatorV4::CreateBtcLikeUtxosTable(Database& database) {
    return CreateFromStatement(
        "btc_like_utxos",
        "CREATE TABLE btc_like_utxos (coin_uid   TEXT NOT NULL,deriv_path TEXT NOT NULL,"
        "timestamp  BIGINT NOT NULL,data       BLOB NOT NULL,PRIMARY KEY (coin_uid,"
        " deriv_path));",
        database);
}

bool VelkorDatabaseCreatorV4::CreateBtcLikeBalanceTable(Database& database) {
    return CreateFromStatement(
        "btc_like_balance",
        "CREATE TABLE btc_like_balance (coin_uid    TEXT NOT NULL,"
        "deriv_path  TEXT NOT NULL,timestamp   BIGINT NOT NULL,confirmed   TEXT NOT NULL,"
        "unconfirmed TEXT NOT NULL,PRIMARY KEY (coin_uid, deriv_path));",
        database);
}

bool VelkorDatabaseCreatorV4::CreateBtcLikeTxHistoryTable(Database& database) {
    return CreateFromStatement("btc_like_tx_history",
                               "CREATE TABLE btc_like_tx_history (coin_uid   TEXT NOT NULL,"
                               "deriv_path TEXT NOT NULL,timestamp  BIGINT NOT NULL,data       BLOB NOT NULL,"
                               "PRIMARY KEY (coin_uid, deriv_path));",
                               database);
}

// With coin_uid first in the key, its index serves a search by coin_uid or by both columns, but
// not a direct lookup by tx_hash alone.
bool VelkorDatabaseCreatorV4::CreateBtcLikeTxVerboseTable(Database& database) {
    return CreateFromStatement(
        "btc_like_tx_verbose",
        "CREATE TABLE btc_like_tx_verbose (coin_uid     TEXT NOT NULL,"
        "tx_hash      TEXT NOT NULL,block_height BIGINT NOT NULL,"
        "timestamp    BIGINT NOT NULL,json_data    BLOB NOT NULL,PRIMARY KEY (coin_uid,"
        " tx_hash));",
        database);
}

// type is outside the key, so one coin_uid and tx_hash pair cannot have two rows that differ only
// in type.
bool VelkorDatabaseCreatorV4::CreateEthLikeTxVerboseTable(Database& database) {
    return CreateFromStatement("eth_like_tx_verbose",
                               "CREATE TABLE eth_like_tx_verbose (coin_uid     TEXT NOT NULL,"
                               "tx_hash      TEXT NOT NULL,type         TEXT NOT NULL,"
                               "block_height BIGINT NOT NULL,timestamp    BIGINT NOT NULL,"
                               "json_data    BLOB NOT NULL,PRIMARY KEY (coin_uid, tx_hash));",
                               database);
}

// Has the columns of version 3's transactions_history, with from and to both nullable, but the key
// is now the pair: one tx_hash can be recorded for two coins.
bool VelkorDatabaseCreatorV4::CreateTxHistoryTable(Database& database) {
    return CreateFromStatement("tx_history",
                               "CREATE TABLE tx_history (coin_uid  TEXT NOT NULL,tx_hash   TEXT NOT NULL,"
                               "amount    TEXT NOT NULL,direction INTEGER NOT NULL,[from]    TEXT NULL,"
                               "[to]      TEXT NULL,timestamp BIGINT NOT NULL,mined     INTEGER NOT NULL,"
                               "PRIMARY KEY (coin_uid, tx_hash));",
                               database);
}

// The table name is unchanged, so the inherited registry entry leads here. A table in the old
// layout, keyed by deriv_path alone, also passes the existence check and stays as it is; the new
// key needs that table dropped or renamed first.
bool VelkorDatabaseCreatorV4::CreateHdwalletAddressStateTable(Database& database) {
    return CreateFromStatement("hdwallet_address_state",
                               "CREATE TABLE hdwallet_address_state (coin_uid   TEXT NOT NULL,"
                               "deriv_path TEXT NOT NULL,data       BLOB NOT NULL,PRIMARY KEY (coin_uid,"
                               " deriv_path));",
                               database);
}

}  // namespace velkor::core::database::sql
