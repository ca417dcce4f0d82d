/*
 * Maps transaction history items to rows of tx_history and back, one row per coin and transaction
 * hash. Writers bind an item through ItemKey and ItemColumns; readers select a fixed column list
 * that ReadItem takes apart by position. The address lists of an item are packed into one text
 * column each and split again on reading. Readers return true without touching their output when
 * no row matches.
 */
#include "core/AddressHistory.h"
#include "core/database/sql/OperationFrame.h"
#include "core/database/sql/VelkorDatabase.h"

namespace velkor::core::database::sql {

namespace {

// The backticks are needed because from and to are SQL keywords. AddTxHistoryIfAbsent runs the
// probe and the insert by themselves, so both must keep to the placeholders of ItemKey and
// ItemColumns.
const UpsertStatements kTxHistoryUpsert{
    QStringLiteral("SELECT 1 FROM tx_history WHERE coin_uid = :coin_uid AND tx_hash = :tx_hash;"),
    QStringLiteral(
        "UPDATE tx_history SET amount = :amount, direction = :direction, `from` = :from, `to` = :to, "
        "timestamp = :timestamp, mined = :mined WHERE coin_uid = :coin_uid AND tx_hash = :tx_hash;"),
    QStringLiteral(
        "INSERT INTO tx_history (coin_uid, tx_hash, amount, direction, `from`, `to`, timestamp, mined) "
        "VALUES (:coin_uid, :tx_hash, :amount, :direction, :from, :to, :timestamp, :mined);")};

// ReadItem relies on this column order, 0 for coin_uid up to 7 for mined, so the two must change
// together. The text has no closing semicolon because callers add their own WHERE clause.
const QString kSelectColumns = QStringLiteral(
    "SELECT coin_uid, tx_hash, amount, direction, `from`, `to`, timestamp, mined FROM tx_history");

// Addresses joined by "#"; a separator only follows text already written, so leading empty
// addresses leave none behind. No list is NULL.
QVariant EncodeAddresses(const std::optional<std::vector<std::string>>& addresses) {
    if (!addresses) {
        return Null();
    }
    std::string text;
    // The addresses "a" and "b" become "a#b", while an empty one between them gives "a##b", which
    // DecodeAddresses splits back into three parts.
    for (const auto& address : *addresses) {
        if (!text.empty()) {
            text += '#';
        }
        text += address;
    }
    return Text(text);
}

// NULL gives back no list at all. Empty parts are kept so that addresses after an empty one stay
// at their positions.
std::optional<std::vector<std::string>> DecodeAddresses(const QVariant& column) {
    if (column.isNull()) {
        return std::nullopt;
    }
    std::vector<std::string> addresses;
    for (const QString& part : column.toString().split(QLatin1Char('#'), Qt::KeepEmptyParts)) {
        addresses.push_back(part.toStdString());
    }
    return addresses;
}

// The query must stand on a row, so next() has to have returned true first. Any nonzero direction
// reads as 1.
TxHistoryItem ReadItem(const QSqlQuery& query) {
    TxHistoryItem item;
    item.coin_uid = query.value(0).toString().toStdString();
    item.tx_hash = query.value(1).toString().toStdString();
    item.amount = query.value(2).toString().toStdString();
    item.direction = query.value(3).toLongLong() != 0 ? 1 : 0;
    item.from = DecodeAddresses(query.value(4));
    item.to = DecodeAddresses(query.value(5));
    item.timestamp = query.value(6).toLongLong();
    item.mined = query.value(7).toLongLong() != 0;
    return item;
}

Binds ItemKey(const TxHistoryItem& item) {
    return {{QStringLiteral(":coin_uid"), Text(item.coin_uid)}, {QStringLiteral(":tx_hash"), Text(item.tx_hash)}};
}

// Together with ItemKey this covers the eight placeholders of the insert, each once. Direction is
// reduced to a bool, so an item with direction 2 is read back as 1.
Binds ItemColumns(const TxHistoryItem& item) {
    return {{QStringLiteral(":amount"), Text(item.amount)},
            {QStringLiteral(":direction"), QVariant(item.direction != 0)},
            {QStringLiteral(":from"), EncodeAddresses(item.from)},
            {QStringLiteral(":to"), EncodeAddresses(item.to)},
            {QStringLiteral(":timestamp"), QVariant(static_cast<qint64>(item.timestamp))},
            {QStringLiteral(":mined"), QVariant(item.mined)}};
}

bool UpsertItem(Database& database, const TxHistoryItem& item) {
    return Upsert(database, kTxHistoryUpsert, ItemKey(item), ItemColumns(item));
}

// Appends the rows the query selects to the history, made when absent.
bool AppendRows(const DatabaseSettings& settings, const QString& statement, const Binds& binds,
                std::optional<AddressHistory>& history) {
    return RunInTransaction(settings, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query, statement, binds)) {
            return false;
        }
        while (query.next()) {
            // Created at the first row, so a query without rows leaves an absent history absent
            // and not empty.
            if (!history) {
                history = AddressHistory{};
            }
            history->items.push_back(ReadItem(query));
        }
        return true;
    });
}

}  // namespace

bool VelkorDatabase::AddOrUpdateTxHistory(const AddressHistory& history) {
    // Nothing to write counts as success, and no transaction is started.
    if (history.items.empty()) {
        return true;
    }
    return RunInTransaction(settings_, [&](Database& database) {
        // All items share one transaction, and the first that fails ends the loop with false.
        for (const auto& item : history.items) {
            if (!UpsertItem(database, item)) {
                return false;
            }
        }
        return true;
    });
}

bool VelkorDatabase::AddOrUpdateTxHistory(const TxHistoryItem& item) {
    return RunInTransaction(settings_, [&](Database& database) { return UpsertItem(database, item); });
}

// Unlike AddOrUpdateTxHistory, this leaves an existing row as it is. True with added false means
// that the row was already there.
bool VelkorDatabase::AddTxHistoryIfAbsent(const TxHistoryItem& item, bool& added) {
    // Set before any work, so a failed call does not leave an old true behind.
    added = false;
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query, kTxHistoryUpsert.probe, ItemKey(item))) {
            return false;
        }
        if (query.next()) {
            return true;
        }
        // Releases the finished select so that the same query object can run the insert.
        query.clear();
        Binds all = ItemKey(item);
        const Binds columns = ItemColumns(item);
        // The insert takes its binds as a single list, so the key and the columns are joined here.
        all.insert(all.end(), columns.begin(), columns.end());
        if (!Execute(query, kTxHistoryUpsert.insert, all)) {
            return false;
        }
        // Set inside the body, before RunInTransaction has returned, so it counts only if the call
        // itself returns true.
        added = true;
        return true;
    });
}

bool VelkorDatabase::GetTxHistory(const std::string& txHash, std::optional<TxHistoryItem>& item) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query, kSelectColumns + QStringLiteral(" WHERE tx_hash = :tx_hash;"),
                     {{QStringLiteral(":tx_hash"), Text(txHash)}})) {
            return false;
        }
        if (query.next()) {
            item = ReadItem(query);
        }
        return true;
    });
}

bool VelkorDatabase::GetAllTxHistory(std::optional<AddressHistory>& history) {
    return AppendRows(settings_, kSelectColumns + QStringLiteral(";"), {}, history);
}

// Compares with 0 because ItemColumns binds mined as a bool.
bool VelkorDatabase::GetUnminedTxHistory(const std::string& coinUid, std::optional<AddressHistory>& history) {
    return AppendRows(settings_, kSelectColumns + QStringLiteral(" WHERE coin_uid = :coin_uid AND mined = 0;"),
                      {{QStringLiteral(":coin_uid"), Text(coinUid)}}, history);
}

bool VelkorDatabase::RemoveTxHistory(const std::string& coinUid) {
    return RunStatement(QStringLiteral("DELETE FROM tx_history WHERE coin_uid = :coin_uid;"),
                        {{QStringLiteral(":coin_uid"), Text(coinUid)}});
}

// There is no WHERE clause, so rows of all coins go, where RemoveTxHistory keeps those of other
// coins.
bool VelkorDatabase::RemoveAllTxHistory() {
    return RunStatement(QStringLiteral("DELETE FROM tx_history;"), {});
}

}  // namespace velkor::core::database::sql
