/*
 * Keeps three kinds of Ethereum explorer rows in one table, each as JSON with a type tag that says
 * which kind to rebuild. Writers first turn every element into an EthRow and only then start a
 * transaction, so a list with one malformed number writes nothing. The tags that MakeRow writes
 * and GetEthTxVerbose compares must stay the same text, or stored rows can no longer be read.
 */
#include "core/database/sql/OperationFrame.h"
#include "core/database/sql/VelkorDatabase.h"

#include <nlohmann/json.hpp>

namespace velkor::core::database::sql {

namespace {

using ethereum::etherscan::Erc20HistoryElement;
using ethereum::etherscan::EthHistoryElement;
using ethereum::etherscan::EthInternalHistoryElement;

// A row is identified by coin and hash. The type is an ordinary updated column, so a later element
// with the same coin and hash takes over the row, its kind included.
const UpsertStatements kEthUpsert{
    QStringLiteral("SELECT 1 FROM eth_like_tx_verbose WHERE coin_uid = :coin_uid AND tx_hash = :tx_hash;"),
    QStringLiteral(
        "UPDATE eth_like_tx_verbose SET type = :type, block_height = :block_height, timestamp = :timestamp, "
        "json_data = :json_data WHERE coin_uid = :coin_uid AND tx_hash = :tx_hash;"),
    QStringLiteral(
        "INSERT INTO eth_like_tx_verbose (coin_uid, tx_hash, type, block_height, timestamp, json_data) "
        "VALUES (:coin_uid, :tx_hash, :type, :block_height, :timestamp, :json_data);")};

// The column values of one explorer row, derived before the file is touched: a block number or
// time that is not a decimal number throws std::invalid_argument / std::out_of_range here.
struct EthRow {
    std::string type;
    std::string hash;
    uint64_t block_height = 0;
    uint64_t timestamp = 0;
    std::string json;
};

template <typename Element>
EthRow MakeRow(const char* type, const Element& element) {
    EthRow row;
    row.type = type;
    row.hash = element.hash;
    // Block height and time are turned into numbers so that SQL can compare them by value: MAX
    // over text would rank "9" above "10". The JSON keeps the element's own form of both.
    row.block_height = std::stoull(element.blockNumber, nullptr, 10);
    row.timestamp = std::stoull(element.timeStamp, nullptr, 10);
    row.json = nlohmann::json(element).dump();
    return row;
}

// The case numbers follow the order of the variant's alternatives. If that order changed, std::get
// would throw std::bad_variant_access, since the type asked for would not be the one held. The
// default case covers a variant without a value and an alternative added later.
EthRow MakeRow(const EthTxVerboseElement& element) {
    switch (element.index()) {
        case 0:
            return MakeRow("eth", std::get<EthHistoryElement>(element));
        case 1:
            return MakeRow("eth-internal", std::get<EthInternalHistoryElement>(element));
        case 2:
            return MakeRow("erc20", std::get<Erc20HistoryElement>(element));
        default:
            throw std::bad_variant_access();
    }
}

bool UpsertRow(Database& database, const std::string& coinUid, const EthRow& row) {
    return Upsert(
        database, kEthUpsert,
        {{QStringLiteral(":coin_uid"), Text(coinUid)}, {QStringLiteral(":tx_hash"), Text(row.hash)}},
        {{QStringLiteral(":type"), Text(row.type)},
         {QStringLiteral(":block_height"), QVariant(static_cast<qulonglong>(row.block_height))},
         {QStringLiteral(":timestamp"), QVariant(static_cast<qulonglong>(row.timestamp))},
         {QStringLiteral(":json_data"), Text(row.json)}});
}

template <typename Element>
bool UpsertList(const DatabaseSettings& settings, const std::string& coinUid,
                const std::vector<Element>& elements) {
    // An empty list succeeds without starting a transaction.
    if (elements.empty()) {
        return true;
    }
    std::vector<EthRow> rows;
    rows.reserve(elements.size());
    for (const auto& element : elements) {
        // Wrapping the element in the variant sends all three kinds through the one switch that
        // picks the tag. Naming the type in place leaves no choice to conversion, and a type that
        // the variant lacks does not compile.
        rows.push_back(MakeRow(EthTxVerboseElement(std::in_place_type<Element>, element)));
    }
    return RunInTransaction(settings, [&](Database& database) {
        // The first row that cannot be written ends the loop and makes the body return false.
        for (const auto& row : rows) {
            if (!UpsertRow(database, coinUid, row)) {
                return false;
            }
        }
        return true;
    });
}

}  // namespace

bool VelkorDatabase::AddOrUpdateEthTxVerbose(const std::string& coinUid,
                                             const std::vector<Erc20HistoryElement>& elements) {
    return UpsertList(settings_, coinUid, elements);
}

bool VelkorDatabase::AddOrUpdateEthTxVerbose(const std::string& coinUid,
                                             const std::vector<EthInternalHistoryElement>& elements) {
    return UpsertList(settings_, coinUid, elements);
}

bool VelkorDatabase::AddOrUpdateEthTxVerbose(const std::string& coinUid,
                                             const std::vector<EthHistoryElement>& elements) {
    return UpsertList(settings_, coinUid, elements);
}

bool VelkorDatabase::AddOrUpdateEthTxVerbose(const std::string& coinUid, const EthTxVerboseElement& element) {
    // Built outside the transaction, so a malformed number throws straight to the caller before
    // any SQL runs.
    const EthRow row = MakeRow(element);
    return RunInTransaction(settings_, [&](Database& database) { return UpsertRow(database, coinUid, row); });
}

// False means a failed query or an unknown type tag. True with element unchanged means no row has
// this hash, or its JSON is null. Malformed JSON makes parse throw from inside the transaction
// body.
bool VelkorDatabase::GetEthTxVerbose(const std::string& txHash, std::optional<EthTxVerboseElement>& element) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(
                query,
                QStringLiteral("SELECT type, json_data FROM eth_like_tx_verbose WHERE tx_hash = :tx_hash;"),
                {{QStringLiteral(":tx_hash"), Text(txHash)}})) {
            return false;
        }
        if (!query.next()) {
            return true;
        }
        const std::string type = query.value(0).toString().toStdString();
        const auto json = nlohmann::json::parse(query.value(1).toString().toStdString());
        if (json.is_null()) {
            return true;
        }
        // The tag chooses the type to convert to, because the JSON itself is not examined to find
        // its kind.
        if (type == "eth") {
            element = json.get<EthHistoryElement>();
        } else if (type == "eth-internal") {
            element = json.get<EthInternalHistoryElement>();
        } else if (type == "erc20") {
            element = json.get<Erc20HistoryElement>();
        } else {
            return false;
        }
        return true;
    });
}

bool VelkorDatabase::GetMaxEthBlockHeight(const std::string& coinUid, std::optional<std::string>& height) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query,
                     QStringLiteral(
                         "SELECT MAX(block_height) FROM eth_like_tx_verbose WHERE coin_uid = :coin_uid;"),
                     {{QStringLiteral(":coin_uid"), Text(coinUid)}})) {
            return false;
        }
        // An aggregate without GROUP BY yields one row even when nothing matches. MAX is then
        // NULL, which converts to 0, so a coin without rows gives "0" and not an empty height.
        if (query.next()) {
            height = std::to_string(query.value(0).toULongLong());
        }
        return true;
    });
}

// Deletes the rows of this coin only, whichever of the three kinds they are.
bool VelkorDatabase::RemoveEthTxVerbose(const std::string& coinUid) {
    return RunStatement(QStringLiteral("DELETE FROM eth_like_tx_verbose WHERE coin_uid = :coin_uid;"),
                        {{QStringLiteral(":coin_uid"), Text(coinUid)}});
}

bool VelkorDatabase::RemoveAllEthTxVerbose() {
    return RunStatement(QStringLiteral("DELETE FROM eth_like_tx_verbose;"), {});
}

}  // namespace velkor::core::database::sql
