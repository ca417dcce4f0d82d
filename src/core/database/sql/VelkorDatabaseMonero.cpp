/*
 * Keeps Monero addresses and transfers in two tables, xmr_address and xmr_transfers. Each row
 * written here holds the whole record as JSON in data, with a few fields copied into columns of
 * their own for queries to use. Writes go through Upsert by key. Record reads parse data back into
 * the rpcserver types, and for transfers the type column decides which list of the response
 * receives the entry. A read returns true once its query has run, even with nothing found, so
 * callers must look at the optional as well.
 */
#include "core/database/sql/OperationFrame.h"
#include "core/database/sql/StoredJson.h"
#include "core/database/sql/VelkorDatabase.h"
#include "core/hdwallet/DerivationPath.h"
#include "core/monero/rpcserver/AddressEntry.h"
#include "core/monero/rpcserver/GetTransfersResponse.h"

namespace velkor::core::database::sql {

namespace {

using monero::rpcserver::AddressEntry;
using monero::rpcserver::GetTransfersResponse;
using monero::rpcserver::TransferEntry;

// All three statements work on the same :txid, so saving a txid again updates its row instead of
// adding a second. The update also replaces the type: a transfer saved as "pending" and later as
// "out" is read back into the out list.
const UpsertStatements kTransferUpsert{
    QStringLiteral("SELECT txid FROM xmr_transfers WHERE txid = :txid;"),
    QStringLiteral(
        "UPDATE xmr_transfers SET type = :type, block_height = :block_height, timestamp = :timestamp, "
        "confirmations = :confirmations, data = :data WHERE txid = :txid;"),
    QStringLiteral("INSERT INTO xmr_transfers (txid, type, block_height, timestamp, confirmations, data) "
                   "VALUES (:txid, :type, :block_height, :timestamp, :confirmations, :data);")};

// The list of the response that a stored type routes to; none for any other type text.
std::vector<TransferEntry>* ListOfType(GetTransfersResponse& response, const std::string& type) {
    // Matching is exact and case-sensitive, so "In" or an empty text falls through to nullptr. The
    // pointer leads into the caller's response and is valid only as long as that response.
    if (type == "in") {
        return &response.in;
    }
    if (type == "out") {
        return &response.out;
    }
    if (type == "pending") {
        return &response.pending;
    }
    if (type == "failed") {
        return &response.failed;
    }
    if (type == "pool") {
        return &response.pool;
    }
    return nullptr;
}

// Tries the type on an empty throwaway response, which keeps ListOfType the single place that
// knows the type names.
bool IsRoutedType(const std::string& type) {
    GetTransfersResponse probe;
    return ListOfType(probe, type) != nullptr;
}

// Appends the stored entry to the response's list of its type (making the response when absent);
// unusable JSON and unrouted types are skipped.
void AppendStoredTransfer(const std::string& type, const QString& data,
                          std::optional<GetTransfersResponse>& transfers) {
    const auto json = ParseStoredJson(data);
    // Both checks run before a response is made, so a skipped row leaves an absent response
    // absent.
    if (!json || !IsRoutedType(type)) {
        return;
    }
    TransferEntry entry;
    from_json(*json, entry);
    if (!transfers) {
        transfers = GetTransfersResponse{};
    }
    // The pointer cannot be null here, because IsRoutedType has already accepted the same type.
    ListOfType(*transfers, type)->push_back(std::move(entry));
}

}  // namespace

bool VelkorDatabase::AddOrUpdateXmrAddress(const hdwallet::DerivationPath& path, const AddressEntry& entry) {
    // Account and address index are both dereferenced for their columns below, so a path lacking
    // either is refused before anything is written.
    if (!path.IsValid() || !path.GetAccount() || !path.GetAddressIndex()) {
        return false;
    }
    const std::string pathText = path.ToString();
    const std::string data = nlohmann::json(entry).dump();
    return RunInTransaction(settings_, [&](Database& database) {
        return Upsert(
            database,
            {QStringLiteral("SELECT deriv_path FROM xmr_address WHERE deriv_path = :deriv_path;"),
             QStringLiteral(
                 "UPDATE xmr_address SET account_index = :account_index, address_index = :address_index, "
                 "data = :data WHERE deriv_path = :deriv_path;"),
             QStringLiteral("INSERT INTO xmr_address (deriv_path, account_index, address_index, data) "
                            "VALUES (:deriv_path, :account_index, :address_index, :data);")},
            {{QStringLiteral(":deriv_path"), Text(pathText)}},
            {{QStringLiteral(":account_index"), QVariant(static_cast<uint>(*path.GetAccount()))},
             {QStringLiteral(":address_index"), QVariant(static_cast<uint>(*path.GetAddressIndex()))},
             {QStringLiteral(":data"), Text(data)}},
            QString::fromStdString(pathText));
    });
}

// Returns true and leaves entry untouched when the path has no row or its data is not usable JSON.
// An invalid path gives false without a query.
bool VelkorDatabase::GetXmrAddress(const hdwallet::DerivationPath& path, std::optional<AddressEntry>& entry) {
    if (!path.IsValid()) {
        return false;
    }
    const QString pathText = QString::fromStdString(path.ToString());
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(
                query,
                QStringLiteral("SELECT deriv_path, data FROM xmr_address WHERE deriv_path = :deriv_path;"),
                {{QStringLiteral(":deriv_path"), pathText}})) {
            return false;
        }
        if (query.next() && query.value(0).toString() == pathText) {
            if (const auto json = ParseStoredJson(query.value(1).toString())) {
                // A separate object is filled first, so entry changes only after from_json has
                // finished.
                AddressEntry read;
                from_json(*json, read);
                entry = std::move(read);
            }
        }
        return true;
    });
}

bool VelkorDatabase::RemoveAllXmrAddresses() {
    return RunStatement(QStringLiteral("DELETE FROM xmr_address;"), {});
}

// Writes all five lists in one transaction. The stored type comes from entry.type, not from the
// list that held the entry, and later reads route by that text. If a txid occurs twice in one
// call, the later entry overwrites the earlier one, in the order in, out, pending, failed, pool.
bool VelkorDatabase::AddOrUpdateXmrTransfers(const GetTransfersResponse& transfers) {
    return RunInTransaction(settings_, [&](Database& database) {
        for (const auto* list :
             {&transfers.in, &transfers.out, &transfers.pending, &transfers.failed, &transfers.pool}) {
            for (const auto& entry : *list) {
                const bool stored = Upsert(
                    database, kTransferUpsert, {{QStringLiteral(":txid"), Text(entry.txid)}},
                    {{QStringLiteral(":type"), Text(entry.type)},
                     {QStringLiteral(":block_height"), QVariant(static_cast<qulonglong>(entry.height))},
                     {QStringLiteral(":timestamp"), QVariant(static_cast<qulonglong>(entry.timestamp))},
                     {QStringLiteral(":confirmations"),
                      QVariant(static_cast<qulonglong>(entry.confirmations))},
                     {QStringLiteral(":data"), Text(nlohmann::json(entry).dump())}},
                    QString::fromStdString(entry.txid));
                // The first entry that cannot be stored ends the batch, and the lambda reports the
                // failure to RunInTransaction.
                if (!stored) {
                    return false;
                }
            }
        }
        return true;
    });
}

bool VelkorDatabase::GetXmrTransfer(const std::string& txid, std::optional<GetTransfersResponse>& transfers) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query, QStringLiteral("SELECT txid, type, data FROM xmr_transfers WHERE txid = :txid;"),
                     {{QStringLiteral(":txid"), Text(txid)}})) {
            return false;
        }
        if (query.next() && query.value(0).toString() == QString::fromStdString(txid)) {
            // Collecting into a local response makes a hit replace the caller's value rather than
            // add to it. A row that is skipped leaves that value alone.
            std::optional<GetTransfersResponse> found;
            AppendStoredTransfer(query.value(1).toString().toStdString(), query.value(2).toString(), found);
            if (found) {
                transfers = std::move(found);
            }
        }
        return true;
    });
}

// The bound is exclusive: with confirmations = 10, rows saved with 0 to 9 match, and with 0 none
// do. The number compared is the one last saved, not a live count. Unlike GetXmrTransfer, this
// appends to whatever response the caller passes in.
bool VelkorDatabase::GetUnconfirmedXmrTransfers(uint64_t confirmations,
                                                std::optional<GetTransfersResponse>& transfers) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(
                query,
                QStringLiteral("SELECT type, data FROM xmr_transfers WHERE confirmations < :confirmations;"),
                {{QStringLiteral(":confirmations"), QVariant(static_cast<qulonglong>(confirmations))}})) {
            return false;
        }
        while (query.next()) {
            AppendStoredTransfer(query.value(0).toString().toStdString(), query.value(1).toString(),
                                 transfers);
        }
        return true;
    });
}

bool VelkorDatabase::GetMaxXmrBlockHeight(std::optional<uint64_t>& height) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query, QStringLiteral("SELECT MAX(block_height) FROM xmr_transfers;"), {})) {
            return false;
        }
        if (query.next()) {
            // MAX over an empty table still yields one row, holding NULL, which reads as 0. The
            // height is then set to 0 rather than left unset.
            height = query.value(0).toULongLong();
        }
        return true;
    });
}

bool VelkorDatabase::RemoveAllXmrTransfers() {
    return RunStatement(QStringLiteral("DELETE FROM xmr_transfers;"), {});
}

}  // namespace velkor::core::database::sql
