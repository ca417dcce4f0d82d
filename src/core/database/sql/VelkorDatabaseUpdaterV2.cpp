/*
 * Takes a version 1 database to version 2 by rebuilding two transaction tables so that each copied
 * row carries a coin uid, and by emptying orders and swaps. NeedsUpdate asks the base class first
 * and then compares the actual columns. Update checks the stored version, reads the wallet's
 * network, and runs the rebuilds in turn, stopping at the first failure. RebuildTable takes its
 * versions from the virtual getters, so a derived updater can reuse it for its own step.
 */
#include "core/database/sql/VelkorDatabaseUpdaterV2.h"

#include "core/database/sql/Database.h"
#include "core/database/sql/ICreator.h"
#include "core/database/sql/ICreators.h"
#include "core/database/sql/OperationFrame.h"
#include "core/database/sql/Query.h"

#include "app/config/VelkorConfigurator.h"

#include <QVariant>
#include <nlohmann/json.hpp>

#include <array>

namespace velkor::core::database::sql {

namespace {

// Compares count, order and exact spelling, so the same names in another order do not match.
bool ColumnsNamed(const std::optional<std::vector<ColumnInfo>>& columns,
                  const std::vector<std::string>& names) {
    // Unreadable columns count as a mismatch, which makes NeedsUpdate ask for the update.
    if (!columns || columns->size() != names.size()) {
        return false;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if ((*columns)[i].name != names[i]) {
            return false;
        }
    }
    return true;
}

// The coin uids that replace the old type and currency names; exact, case-sensitive names.
struct CoinUidRow {
    const char* name;
    const char* mainnet;
    const char* testnet;
};

// Rows 0 to 2 are searched for the old type column and rows 3 to 5 for currency_name. A new row
// must go into its own group, and kFirstCurrencyName must follow when the first group grows.
constexpr std::array<CoinUidRow, 6> kCoinUids{{
    {"eth", "1:44:60:60:1:0:0:0:ETH:1:1", "1:44:60:1:1:0:0:0:ETH:1:1"},
    {"eth-internal", "1:44:60:60:1:0:0:0:ETH:1:1", "1:44:60:1:1:0:0:0:ETH:1:1"},
    {"erc20", "1:44:60:60:1:0:1:1:USDT:1:1", "1:44:60:1:1:0:1:1:USDT:1:1"},
    {"BTC", "1:44:0:0:1:1:0:0:BTC:0:0", "1:44:0:1:1:1:0:0:BTC:0:0"},
    {"ETH", "1:44:60:60:1:0:0:0:ETH:1:1", "1:44:60:1:1:0:0:0:ETH:1:1"},
    {"USDT", "1:44:60:60:1:0:1:1:USDT:1:1", "1:44:60:1:1:0:1:1:USDT:1:1"},
}};

// The names each old column may hold: Ethereum history types, then history currency names.
constexpr size_t kFirstCurrencyName = 3;

// Searches from first up to, but not including, last. "USDT" searched from 3 to 6 is found at row
// 5; searched from 0 to 3 it gives nothing, and "usdt" gives nothing in either range.
std::optional<QString> CoinUidOf(const QString& name, size_t first, size_t last, bool testnet) {
    for (size_t i = first; i < last; ++i) {
        if (name == QLatin1String(kCoinUids[i].name)) {
            return QString::fromLatin1(testnet ? kCoinUids[i].testnet : kCoinUids[i].mainnet);
        }
    }
    return std::nullopt;
}

// Whether the wallet's own configuration selects testnet ("testnet" also when it names no
// network); nothing when the configuration cannot be read. The wallet's folder is the one the
// database file belongs to, so its configuration decides the network of the old rows.
std::optional<bool> ReadTestnet(const Database& database) {
    velkor::config::VelkorConfigurator configurator(database.GetSettings().wallet_id.text);
    nlohmann::json config;
    if (!configurator.GetConfig(config)) {
        return std::nullopt;
    }
    // Only the exact text "testnet" gives true; any other network name selects the mainnet uids.
    return velkor::config::VelkorConfigurator::GetNetType(config, std::string("testnet")) ==
           std::optional<std::string>("testnet");
}

}  // namespace

unsigned VelkorDatabaseUpdaterV2::GetFromVersion() const {
    return 1;
}

unsigned VelkorDatabaseUpdaterV2::GetToVersion() const {
    return 2;
}

bool VelkorDatabaseUpdaterV2::NeedsUpdate(Database& database) {
    if (IUpdater::NeedsUpdate(database)) {
        return true;
    }
    if (TableExists("ethlike_transaction_verbose", database) &&
        !ColumnsNamed(ReadTableColumns("ethlike_transaction_verbose", database),
                      {"tx_hash", "coin_uid", "type", "json_data", "block_height", "timestamp"})) {
        return true;
    }
    if (TableExists("transactions_history", database) &&
        !ColumnsNamed(ReadTableColumns("transactions_history", database),
                      {"tx_hash", "coin_uid", "amount", "direction", "from", "to", "timestamp", "mined"})) {
        return true;
    }
    if (TableExists("orders", database)) {
        return HasRows("orders", database);
    }
    if (TableExists("swaps", database)) {
        return HasRows("swaps", database);
    }
    return false;
}

bool VelkorDatabaseUpdaterV2::Update(Database& database) {
    // NeedsUpdate can answer true from the layout alone, so the stored version is checked here
    // before any table is touched.
    if (!StoredVersionIsFrom(database)) {
        return false;
    }
    std::optional<bool> testnet;
    // The network matters only for choosing coin uids, so an unreadable configuration fails the
    // update only when there is a table to convert.
    if (TableExists("ethlike_transaction_verbose", database) ||
        TableExists("transactions_history", database)) {
        testnet = ReadTestnet(database);
        if (!testnet) {
            return false;
        }
    }
    // The fallback is reached only when neither table exists. Both rebuilds then return at once,
    // so its value never picks a uid.
    const bool onTestnet = testnet.value_or(true);
    const bool ethDone = RebuildTable(
        "ethlike_transaction_verbose",
        QStringLiteral(
            "SELECT tx_hash, type, json_data, block_height, timestamp FROM ethlike_transaction_verbose_old;"),
        QStringLiteral(
            "INSERT INTO ethlike_transaction_verbose (tx_hash, coin_uid, type, json_data, block_height, "
            "timestamp) VALUES (:tx_hash, :coin_uid, :type, :json_data, :block_height, :timestamp);"),
        [onTestnet](const QSqlQuery& row, QSqlQuery& insert) {
            // The indexes follow the select above: 0 tx_hash, 1 type, 2 json_data, 3 block_height,
            // 4 timestamp.
            const QString type = row.value(1).toString();
            const auto coinUid = CoinUidOf(type, 0, kFirstCurrencyName, onTestnet);
            // A type outside the first three names refuses the row, which fails the whole update
            // rather than dropping the row silently.
            if (!coinUid) {
                return false;
            }
            insert.bindValue(QStringLiteral(":tx_hash"), row.value(0).toString());
            insert.bindValue(QStringLiteral(":coin_uid"), *coinUid);
            insert.bindValue(QStringLiteral(":type"), type);
            insert.bindValue(QStringLiteral(":json_data"), row.value(2).toString());
            insert.bindValue(QStringLiteral(":block_height"), row.value(3).toLongLong());
            insert.bindValue(QStringLiteral(":timestamp"), row.value(4).toLongLong());
            return true;
        },
        database);
    if (!ethDone) {
        return false;
    }
    const bool historyDone = RebuildTable(
        "transactions_history",
        QStringLiteral(
            "SELECT tx_hash, amount, currency_name, direction, `from`, `to`, timestamp, mined FROM "
            "transactions_history_old;"),
        HistoryInsert(),
        [onTestnet](const QSqlQuery& row, QSqlQuery& insert) {
            // Here currency_name sits in column 2 and amount in column 1. The currency is replaced
            // by its uid: "BTC" on mainnet becomes "1:44:0:0:1:1:0:0:BTC:0:0".
            const auto coinUid =
                CoinUidOf(row.value(2).toString(), kFirstCurrencyName, kCoinUids.size(), onTestnet);
            if (!coinUid) {
                return false;
            }
            BindHistoryRow(row, 1, *coinUid, insert);
            return true;
        },
        database);
    if (!historyDone) {
        return false;
    }
    return ClearTableIfExists("orders", database) && ClearTableIfExists("swaps", database);
}

std::optional<std::vector<ColumnInfo>> VelkorDatabaseUpdaterV2::ReadTableColumns(const std::string& name,
                                                                                 Database& database) {
    return ReadSchemaTableColumns(name, database);
}

// GetFromVersion is virtual, so a derived updater compares with its own starting version: 2 in
// version 3, 3 in version 4. An unreadable or absent version gives false.
bool VelkorDatabaseUpdaterV2::StoredVersionIsFrom(Database& database) {
    std::optional<unsigned> stored;
    return ReadVersion(database, stored) && stored && *stored == GetFromVersion();
}

// Nothing is undone here on failure: a false return can leave the table renamed or partly copied,
// so restoring it depends on a transaction around the call.
bool VelkorDatabaseUpdaterV2::RebuildTable(
    const std::string& name, const QString& select, const QString& insert,
    const std::function<bool(const QSqlQuery& row, QSqlQuery& insert)>& bindRow, Database& database) {
    if (!TableExists(name, database)) {
        return true;
    }
    const std::string oldName = name + "_old";
    const auto from = GetCreators() ? GetCreators()->GetCreator(GetFromVersion()) : std::nullopt;
    if (!from || !(*from)->RenameTable(name, oldName, database)) {
        return false;
    }
    // GetCreators needs no second null check, since from could not have been found without it. The
    // creator of the target version is used because it knows the new layout.
    const auto to = GetCreators()->GetCreator(GetToVersion());
    if (!to || !(*to)->CreateTable(name, database)) {
        return false;
    }
    QSqlQuery rows = database.CreateQuery();
    if (!Query::Prepare(rows, select) || !Query::Exec(rows)) {
        return false;
    }
    while (rows.next()) {
        QSqlQuery query = database.CreateQuery();
        // The order matters: values can be bound only to a prepared statement, and a row refused
        // by bindRow must stop before Exec.
        if (!Query::Prepare(query, insert) || !bindRow(rows, query) || !Query::Exec(query)) {
            return false;
        }
    }
    // The old table goes last, once all its rows have been copied.
    return (*from)->DropTable(oldName, database);
}

bool VelkorDatabaseUpdaterV2::ClearTableIfExists(const std::string& name, Database& database) {
    if (!TableExists(name, database)) {
        return true;
    }
    // Without creators, or without one for the starting version, an existing table cannot be
    // cleared and the call fails.
    const auto from = GetCreators() ? GetCreators()->GetCreator(GetFromVersion()) : std::nullopt;
    return from && (*from)->ClearTable(name, database);
}

// The backticks are needed because from and to are SQL keywords. The placeholders must stay in
// step with the names bound in BindHistoryRow.
QString VelkorDatabaseUpdaterV2::HistoryInsert() {
    return QStringLiteral(
        "INSERT INTO transactions_history (tx_hash, coin_uid, amount, direction, `from`, `to`, timestamp, "
        "mined) "
        "VALUES (:tx_hash, :coin_uid, :amount, :direction, :from, :to, :timestamp, :mined);");
}

// Only the amount position varies between callers: 1 in the version 2 select, 2 in the version 3
// select. Both selects must keep columns 3 to 7 in the same order.
void VelkorDatabaseUpdaterV2::BindHistoryRow(const QSqlQuery& row, int amountColumn, const QString& coinUid,
                                             QSqlQuery& insert) {
    insert.bindValue(QStringLiteral(":tx_hash"), row.value(0).toString());
    insert.bindValue(QStringLiteral(":coin_uid"), coinUid);
    insert.bindValue(QStringLiteral(":amount"), row.value(amountColumn).toString());
    insert.bindValue(QStringLiteral(":direction"), row.value(3).toInt());
    insert.bindValue(QStringLiteral(":from"), TextOrNull(row.value(4)));
    insert.bindValue(QStringLiteral(":to"), TextOrNull(row.value(5)));
    insert.bindValue(QStringLiteral(":timestamp"), row.value(6).toLongLong());
    insert.bindValue(QStringLiteral(":mined"), row.value(7).toInt());
}

bool VelkorDatabaseUpdaterV2::HasRows(const std::string& name, Database& database) {
    // A table name cannot be bound as a parameter and goes into the SQL text itself, so only names
    // of the schema get that far.
    if (!IsSchemaTableName(name)) {
        return true;
    }
    QSqlQuery query = database.CreateQuery();
    if (!Query::Prepare(query,
                        QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QString::fromStdString(name))) ||
        !Query::Exec(query)) {
        return true;
    }
    return query.next() && query.value(0).toLongLong() > 0;
}

}  // namespace velkor::core::database::sql
