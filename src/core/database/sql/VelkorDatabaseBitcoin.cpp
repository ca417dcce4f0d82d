/*
 * Stores what is known about a coin's keys and transactions in four tables: unspent outputs,
 * balances and histories, keyed by coin and derivation path, and full transactions, keyed by coin
 * and hash. Writes go through Upsert, so a second write under the same key replaces the values of
 * the first. Reads change the caller's output only for rows they find, so a true result alone does
 * not say that anything was found. A list write runs in one transaction and gives up at the first
 * row that fails. Removal works on one coin or on a whole table.
 */
#include "core/bitcoin/UtxoData.h"
#include "core/bitcoin/electrum/BtcBalance.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/database/sql/OperationFrame.h"
#include "core/database/sql/Query.h"
#include "core/database/sql/StoredJson.h"
#include "core/database/sql/VelkorDatabase.h"
#include "core/hdwallet/DerivationPath.h"
#include "core/hdwallet/KeyDataBuilder.h"

namespace velkor::core::database::sql {

namespace {

using bitcoin::electrum::BtcBalance;
using bitcoin::electrum::BtcTransactionHistoryElement;
using bitcoin::electrum::TransactionVerbose;

// The stored rows carry only the path: the account puts its own key data in place of these
// placeholder keys when it uses the outputs.
bitcoin::KeyUtxos ReadKeyUtxos(const nlohmann::json& json, const hdwallet::DerivationPath& path) {
    bitcoin::KeyUtxos entry;
    from_json(json, entry);
    // Set after from_json, so that the key built from the given path replaces anything the JSON
    // may have put there.
    entry.key = hdwallet::KeyDataBuilder().SetPath(path).SetPrivateKey({0}).SetPublicKey({0}).Build();
    return entry;
}

// Reads by column position: a SELECT that feeds this must name confirmed first and unconfirmed
// second. Further columns may follow them.
BtcBalance ReadBalance(const QSqlQuery& query) {
    BtcBalance balance;
    // Amounts are kept as decimal text because an SQLite integer ends at 64 bits and these types
    // have 256. Only the unconfirmed amount is signed: a confirmed 150000 with an unconfirmed
    // -20000 is stored as "150000" and "-20000" and comes back as the same two numbers.
    balance.confirmed = boost::multiprecision::uint256_t(query.value(0).toString().toStdString());
    balance.unconfirmed = boost::multiprecision::int256_t(query.value(1).toString().toStdString());
    return balance;
}

}  // namespace

// Touches only the rows of the entries passed in. Rows for the coin's other paths stay as they
// are, and an empty list writes nothing and succeeds, so outdated rows have to be removed with
// RemoveBtcUtxos.
bool VelkorDatabase::AddOrUpdateBtcUtxos(const std::string& coinUid, const bitcoin::UtxoData& utxos) {
    return RunInTransaction(settings_, [&](Database& database) {
        for (const auto& entry : utxos) {
            // An entry without a key or with an invalid path has no row key to be stored under, so
            // it is passed over while the others are stored: of three entries with one lacking its
            // key, two are written and the result is still true. The balance and history lists
            // further down refuse the whole list instead.
            if (!entry.key || !entry.key->path.IsValid()) {
                continue;
            }
            const bool stored = Upsert(
                database,
                {QStringLiteral(
                     "SELECT 1 FROM btc_like_utxos WHERE coin_uid = :coin_uid AND deriv_path = :deriv_path;"),
                 QStringLiteral("UPDATE btc_like_utxos SET timestamp = :timestamp, data = :data "
                                "WHERE coin_uid = :coin_uid AND deriv_path = :deriv_path;"),
                 QStringLiteral("INSERT INTO btc_like_utxos (coin_uid, deriv_path, timestamp, data) "
                                "VALUES (:coin_uid, :deriv_path, :timestamp, :data);")},
                CoinAndPath(coinUid, entry.key->path),
                {{QStringLiteral(":timestamp"), QVariant(NowMilliseconds())},
                 {QStringLiteral(":data"), Text(nlohmann::json(entry).dump())}});
            // Ends the loop at the first failed row; the false result fails the operation as a
            // whole, not just this entry.
            if (!stored) {
                return false;
            }
        }
        return true;
    });
}

bool VelkorDatabase::GetBtcUtxos(const std::string& coinUid, std::optional<bitcoin::UtxoData>& utxos) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(
                query,
                QStringLiteral("SELECT deriv_path, data FROM btc_like_utxos WHERE coin_uid = :coin_uid;"),
                {{QStringLiteral(":coin_uid"), Text(coinUid)}})) {
            return false;
        }
        while (query.next()) {
            const auto json = ParseStoredJson(query.value(1).toString());
            // One unreadable row costs only its own outputs; the remaining paths of the coin are
            // still returned.
            if (!json) {
                continue;
            }
            // The query spans all paths of the coin, so each entry takes its path from its own
            // row. The form below already has the path from the caller and selects only the data.
            auto entry = ReadKeyUtxos(
                *json, hdwallet::DerivationPath::FromString(query.value(0).toString().toStdString()));
            // Created with the first readable row, so an optional passed in empty stays empty when
            // the coin has none. A list that already has entries is appended to, not cleared.
            if (!utxos) {
                utxos.emplace();
            }
            utxos->push_back(std::move(entry));
        }
        return true;
    });
}

bool VelkorDatabase::GetBtcUtxos(const std::string& coinUid, const hdwallet::DerivationPath& path,
                                 std::optional<bitcoin::UtxoData>& utxos) {
    if (!path.IsValid()) {
        return false;
    }
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query,
                     QStringLiteral("SELECT data FROM btc_like_utxos WHERE coin_uid = :coin_uid AND "
                                    "deriv_path = :deriv_path;"),
                     CoinAndPath(coinUid, path))) {
            return false;
        }
        if (query.next()) {
            if (const auto json = ParseStoredJson(query.value(0).toString())) {
                // Replaces whatever the caller passed in with a list of exactly one entry, unlike
                // the form for the whole coin, which appends.
                utxos = bitcoin::UtxoData{ReadKeyUtxos(*json, path)};
            }
        }
        return true;
    });
}

bool VelkorDatabase::RemoveBtcUtxos(const std::string& coinUid) {
    return RunStatement(QStringLiteral("DELETE FROM btc_like_utxos WHERE coin_uid = :coin_uid;"),
                        {{QStringLiteral(":coin_uid"), Text(coinUid)}});
}

bool VelkorDatabase::RemoveAllBtcUtxos() {
    return RunStatement(QStringLiteral("DELETE FROM btc_like_utxos;"), {});
}

namespace {

// Shared by the single and the list form. It expects to run inside their transaction and with a
// path they have already checked, as it checks nothing itself.
bool UpsertBalance(Database& database, const std::string& coinUid, const hdwallet::DerivationPath& path,
                   const BtcBalance& balance) {
    // The binds go by name because the statements use them in different orders: the UPDATE has
    // coin and path last, the INSERT has them first. The time is taken anew for each row, so the
    // rows of one list can carry slightly different timestamps.
    return Upsert(
        database,
        {QStringLiteral("SELECT 1 FROM btc_like_balance WHERE coin_uid = :coin_uid AND deriv_path = :deriv_path;"),
         QStringLiteral("UPDATE btc_like_balance SET timestamp = :timestamp, confirmed = :confirmed, "
                        "unconfirmed = :unconfirmed WHERE coin_uid = :coin_uid AND deriv_path = :deriv_path;"),
         QStringLiteral("INSERT INTO btc_like_balance (coin_uid, deriv_path, timestamp, confirmed, unconfirmed) "
                        "VALUES (:coin_uid, :deriv_path, :timestamp, :confirmed, :unconfirmed);")},
        CoinAndPath(coinUid, path),
        {{QStringLiteral(":timestamp"), QVariant(NowMilliseconds())},
         {QStringLiteral(":confirmed"), Text(balance.confirmed.str())},
         {QStringLiteral(":unconfirmed"), Text(balance.unconfirmed.str())}});
}

}  // namespace

bool VelkorDatabase::AddOrUpdateBtcBalance(const std::string& coinUid, const hdwallet::DerivationPath& path,
                                           const BtcBalance& balance) {
    if (!path.IsValid()) {
        return false;
    }
    return RunInTransaction(settings_,
                            [&](Database& database) { return UpsertBalance(database, coinUid, path, balance); });
}

bool VelkorDatabase::AddOrUpdateBtcBalance(
    const std::string& coinUid, const std::vector<std::pair<hdwallet::DerivationPath, BtcBalance>>& balances) {
    // All paths are checked before the transaction starts, so a bad list costs no database work:
    // with 300 balances and an invalid path in the 200th, the result is false and none of the
    // first 199 is written.
    for (const auto& entry : balances) {
        if (!entry.first.IsValid()) {
            return false;
        }
    }
    // One transaction for the whole list: a first sync stores hundreds of keys at once.
    return RunInTransaction(settings_, [&](Database& database) {
        // An empty list passes through both loops and succeeds without writing. If a path occurs
        // twice, the later balance is the one that remains.
        for (const auto& [path, balance] : balances) {
            if (!UpsertBalance(database, coinUid, path, balance)) {
                return false;
            }
        }
        return true;
    });
}

bool VelkorDatabase::GetBtcBalance(const std::string& coinUid, const hdwallet::DerivationPath& path,
                                   std::optional<BtcBalance>& balance) {
    if (!path.IsValid()) {
        return false;
    }
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query,
                     QStringLiteral("SELECT confirmed, unconfirmed FROM btc_like_balance "
                                    "WHERE coin_uid = :coin_uid AND deriv_path = :deriv_path;"),
                     CoinAndPath(coinUid, path))) {
            return false;
        }
        // Without a row the balance keeps the value the caller passed in and the result is true,
        // so the caller should start from an empty optional to tell a stored zero balance from no
        // stored balance.
        if (query.next()) {
            balance = BtcBalance{};
            *balance = ReadBalance(query);
        }
        return true;
    });
}

bool VelkorDatabase::GetBtcBalance(const std::string& coinUid,
                                   std::optional<std::vector<BtcBalance>>& balances) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query,
                     QStringLiteral(
                         "SELECT confirmed, unconfirmed FROM btc_like_balance WHERE coin_uid = :coin_uid;"),
                     {{QStringLiteral(":coin_uid"), Text(coinUid)}})) {
            return false;
        }
        // The balances come without their paths, and the SELECT has no ORDER BY, so a position in
        // this list says nothing about the key it belongs to. The map form below keeps that link.
        while (query.next()) {
            if (!balances) {
                balances.emplace();
            }
            balances->push_back(ReadBalance(query));
        }
        return true;
    });
}

bool VelkorDatabase::GetBtcBalance(const std::string& coinUid, std::map<std::string, BtcBalance>& balances) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        // The path is selected last so that the two amounts stay in columns 0 and 1, where
        // ReadBalance looks for them.
        if (!Execute(query,
                     QStringLiteral("SELECT confirmed, unconfirmed, deriv_path FROM btc_like_balance "
                                    "WHERE coin_uid = :coin_uid;"),
                     {{QStringLiteral(":coin_uid"), Text(coinUid)}})) {
            return false;
        }
        while (query.next()) {
            // The map key is the path text as stored in the row. A path already in the map gets
            // the stored balance and entries for other paths stay, so a partly filled map can be
            // passed in.
            balances.insert_or_assign(query.value(2).toString().toStdString(), ReadBalance(query));
        }
        return true;
    });
}

bool VelkorDatabase::RemoveBtcBalance(const std::string& coinUid) {
    return RunStatement(QStringLiteral("DELETE FROM btc_like_balance WHERE coin_uid = :coin_uid;"),
                        {{QStringLiteral(":coin_uid"), Text(coinUid)}});
}

bool VelkorDatabase::RemoveAllBtcBalance() {
    return RunStatement(QStringLiteral("DELETE FROM btc_like_balance;"), {});
}

namespace {

// Replaces the stored history of the path, it does not merge: after five elements and then two are
// written, the row holds two. The caller must therefore pass the complete list. As with
// UpsertBalance, the path has to be checked beforehand.
bool UpsertTxHistory(Database& database, const std::string& coinUid, const hdwallet::DerivationPath& path,
                     const std::vector<BtcTransactionHistoryElement>& history) {
    nlohmann::json json = nlohmann::json::object();
    // The list is stored inside an object under "txs", the key both getters look for, so the name
    // must change in all these places together. An empty history still writes a row with an empty
    // array, which reads back as an empty list and so differs from a path that was never stored.
    json["txs"] = history;
    const std::string data = json.dump();
    return Upsert(
        database,
        {QStringLiteral("SELECT 1 FROM btc_like_tx_history WHERE coin_uid = :coin_uid AND deriv_path = "
                        ":deriv_path;"),
         QStringLiteral("UPDATE btc_like_tx_history SET timestamp = :timestamp, data = :data "
                        "WHERE coin_uid = :coin_uid AND deriv_path = :deriv_path;"),
         QStringLiteral("INSERT INTO btc_like_tx_history (coin_uid, deriv_path, timestamp, data) "
                        "VALUES (:coin_uid, :deriv_path, :timestamp, :data);")},
        CoinAndPath(coinUid, path),
        {{QStringLiteral(":timestamp"), QVariant(NowMilliseconds())}, {QStringLiteral(":data"), Text(data)}});
}

}  // namespace

bool VelkorDatabase::AddOrUpdateBtcTxHistory(const std::string& coinUid, const hdwallet::DerivationPath& path,
                                             const std::vector<BtcTransactionHistoryElement>& history) {
    if (!path.IsValid()) {
        return false;
    }
    return RunInTransaction(settings_,
                            [&](Database& database) { return UpsertTxHistory(database, coinUid, path, history); });
}

bool VelkorDatabase::AddOrUpdateBtcTxHistory(
    const std::string& coinUid,
    const std::vector<std::pair<hdwallet::DerivationPath, std::vector<BtcTransactionHistoryElement>>>& histories) {
    // Same rule as for the balance list: one invalid path refuses the whole list before anything
    // is written.
    for (const auto& entry : histories) {
        if (!entry.first.IsValid()) {
            return false;
        }
    }
    // One transaction for the whole list: a first sync stores hundreds of keys at once.
    return RunInTransaction(settings_, [&](Database& database) {
        for (const auto& [path, history] : histories) {
            // A failure here leaves the later histories untried and fails the whole list.
            if (!UpsertTxHistory(database, coinUid, path, history)) {
                return false;
            }
        }
        return true;
    });
}

bool VelkorDatabase::GetBtcTxHistory(const std::string& coinUid, const hdwallet::DerivationPath& path,
                                     std::optional<std::vector<BtcTransactionHistoryElement>>& history) {
    if (!path.IsValid()) {
        return false;
    }
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query,
                     QStringLiteral("SELECT data FROM btc_like_tx_history WHERE coin_uid = :coin_uid AND "
                                    "deriv_path = :deriv_path;"),
                     CoinAndPath(coinUid, path))) {
            return false;
        }
        if (query.next()) {
            const auto json = ParseStoredJson(query.value(0).toString());
            // The contains test is needed because at() throws on a missing key. A row without
            // "txs" is treated like an unreadable one: history stays as it was and the result is
            // true.
            if (json && json->contains("txs")) {
                history = json->at("txs").get<std::vector<BtcTransactionHistoryElement>>();
            }
        }
        return true;
    });
}

bool VelkorDatabase::GetBtcTxHistory(const std::string& coinUid,
                                     std::map<std::string, std::vector<BtcTransactionHistoryElement>>& histories) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query,
                     QStringLiteral("SELECT deriv_path, data FROM btc_like_tx_history WHERE coin_uid = :coin_uid;"),
                     {{QStringLiteral(":coin_uid"), Text(coinUid)}})) {
            return false;
        }
        while (query.next()) {
            const auto json = ParseStoredJson(query.value(1).toString());
            if (json && json->contains("txs")) {
                // Only paths with a readable row get an entry. A path missing from the map has no
                // usable history, while one mapped to an empty list was stored with no
                // transactions.
                histories.insert_or_assign(query.value(0).toString().toStdString(),
                                           json->at("txs").get<std::vector<BtcTransactionHistoryElement>>());
            }
        }
        return true;
    });
}

bool VelkorDatabase::RemoveBtcTxHistory(const std::string& coinUid) {
    return RunStatement(QStringLiteral("DELETE FROM btc_like_tx_history WHERE coin_uid = :coin_uid;"),
                        {{QStringLiteral(":coin_uid"), Text(coinUid)}});
}

bool VelkorDatabase::RemoveAllBtcTxHistory() {
    return RunStatement(QStringLiteral("DELETE FROM btc_like_tx_history;"), {});
}

namespace {

// The row key is the coin and the transaction's own txid, so the getters must be asked with that
// same text. The same transaction stored for two coins gives two rows.
bool UpsertTxVerbose(Database& database, const std::string& coinUid, const TransactionVerbose& transaction) {
    const std::string data = nlohmann::json(transaction).dump();
    // The timestamp column differs from that of the other three tables: it holds the time given in
    // the transaction, or 0 when it has none, and not the moment of writing. Do not compare the
    // columns across tables.
    return Upsert(
        database,
        {QStringLiteral("SELECT 1 FROM btc_like_tx_verbose WHERE coin_uid = :coin_uid AND tx_hash = :tx_hash;"),
         QStringLiteral("UPDATE btc_like_tx_verbose SET block_height = :block_height, timestamp = :timestamp, "
                        "json_data = :json_data WHERE coin_uid = :coin_uid AND tx_hash = :tx_hash;"),
         QStringLiteral("INSERT INTO btc_like_tx_verbose (coin_uid, tx_hash, block_height, timestamp, json_data) "
                        "VALUES (:coin_uid, :tx_hash, :block_height, :timestamp, :json_data);")},
        {{QStringLiteral(":coin_uid"), Text(coinUid)}, {QStringLiteral(":tx_hash"), Text(transaction.txid)}},
        {{QStringLiteral(":block_height"), QVariant(qint64(0))},
         {QStringLiteral(":timestamp"), QVariant(static_cast<qint64>(transaction.time.value_or(0)))},
         {QStringLiteral(":json_data"), Text(data)}});
}

}  // namespace

bool VelkorDatabase::AddOrUpdateBtcTxVerbose(const std::string& coinUid,
                                             const TransactionVerbose& transaction) {
    return RunInTransaction(settings_,
                            [&](Database& database) { return UpsertTxVerbose(database, coinUid, transaction); });
}

bool VelkorDatabase::AddOrUpdateBtcTxVerbose(const std::string& coinUid,
                                             const std::vector<TransactionVerbose>& transactions) {
    // One transaction for the whole list: a sync stores hundreds at once.
    return RunInTransaction(settings_, [&](Database& database) {
        // If a txid occurs twice in the list, the second one updates the row of the first. An
        // empty list succeeds and writes nothing.
        for (const auto& transaction : transactions) {
            if (!UpsertTxVerbose(database, coinUid, transaction)) {
                return false;
            }
        }
        return true;
    });
}

bool VelkorDatabase::GetBtcTxVerbose(const std::string& coinUid, const std::string& txHash,
                                     std::optional<TransactionVerbose>& transaction) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(
                query,
                QStringLiteral("SELECT json_data FROM btc_like_tx_verbose WHERE coin_uid = :coin_uid AND "
                               "tx_hash = :tx_hash;"),
                {{QStringLiteral(":coin_uid"), Text(coinUid)}, {QStringLiteral(":tx_hash"), Text(txHash)}})) {
            return false;
        }
        if (query.next()) {
            const auto json = nlohmann::json::parse(query.value(0).toString().toStdString());
            // A stored JSON null counts as no transaction, so the optional is left alone.
            if (!json.is_null()) {
                // from_json fills an existing object, so the optional must be given a value before
                // it is dereferenced.
                transaction = TransactionVerbose{};
                from_json(json, *transaction);
            }
        }
        return true;
    });
}

bool VelkorDatabase::GetBtcTxVerbose(const std::string& coinUid, const std::vector<std::string>& txHashes,
                                     std::map<std::string, TransactionVerbose>& transactions) {
    // One transaction and one prepared statement for the whole list: a sync looks up a thousand
    // transactions at once, and opening the file for each took longer than asking the server.
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        // Prepared ahead of the loop, so SQLite parses the statement once however many hashes
        // follow. An empty hash list ends here with true and an unchanged map.
        if (!Query::Prepare(query, QStringLiteral("SELECT json_data FROM btc_like_tx_verbose WHERE coin_uid = "
                                                  ":coin_uid AND tx_hash = :tx_hash;"))) {
            return false;
        }
        for (const auto& txHash : txHashes) {
            // The values are bound anew before each run. With three hashes the one statement runs
            // three times, and only :tx_hash differs between the runs.
            query.bindValue(QStringLiteral(":coin_uid"), Text(coinUid));
            query.bindValue(QStringLiteral(":tx_hash"), Text(txHash));
            if (!Query::Exec(query)) {
                return false;
            }
            // A hash without a row is no error: it just gets no entry, so the hashes missing from
            // the map are the ones still to be fetched elsewhere. Asking for five of which three
            // are stored adds three entries and returns true.
            if (query.next()) {
                const auto json = nlohmann::json::parse(query.value(0).toString().toStdString());
                if (!json.is_null()) {
                    TransactionVerbose transaction;
                    from_json(json, transaction);
                    // Keyed by the requested hash, so the caller can look results up with the
                    // strings it passed in. A hash listed twice ends up as one entry.
                    transactions.insert_or_assign(txHash, std::move(transaction));
                }
            }
            // Only the first row is fetched, which leaves the statement active. finish() ends that
            // result so the prepared statement can be bound and run again for the next hash, and
            // it keeps the prepared statement itself.
            query.finish();
        }
        return true;
    });
}

// Deletes only this coin's copies. A row with the same tx_hash under another coin_uid stays.
bool VelkorDatabase::RemoveBtcTxVerbose(const std::string& coinUid) {
    return RunStatement(QStringLiteral("DELETE FROM btc_like_tx_verbose WHERE coin_uid = :coin_uid;"),
                        {{QStringLiteral(":coin_uid"), Text(coinUid)}});
}

// Has no WHERE clause, so it empties the table for all coins, while the outputs, balances and
// histories in the other tables are not touched.
bool VelkorDatabase::RemoveAllBtcTxVerbose() {
    return RunStatement(QStringLiteral("DELETE FROM btc_like_tx_verbose;"), {});
}

}  // namespace velkor::core::database::sql
