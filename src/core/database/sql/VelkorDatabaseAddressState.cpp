/*
 * Keeps one JSON text per coin and derivation path in hdwallet_address_state, and reads, lists and
 * deletes those rows. A write turns the state into JSON and goes through Upsert; a read runs a
 * SELECT and passes the rows through ReadState, which drops text that does not parse. The path is
 * part of the row key, so the methods given one refuse an invalid path before any database work.
 */
#include "core/database/sql/OperationFrame.h"
#include "core/database/sql/StoredJson.h"
#include "core/database/sql/VelkorDatabase.h"
#include "core/hdwallet/AddressState.h"

namespace velkor::core::database::sql {

namespace {

using hdwallet::AddressState;

// Gives nothing when the stored text does not parse, so both getters treat an unreadable row the
// way they treat a missing one.
std::optional<AddressState> ReadState(const QVariant& data) {
    const auto json = ParseStoredJson(data.toString());
    if (!json) {
        return std::nullopt;
    }
    AddressState state;
    from_json(*json, state);
    return state;
}

}  // namespace

bool VelkorDatabase::AddOrUpdateAddressState(const std::string& coinUid, const AddressState& state) {
    if (!state.path.IsValid()) {
        return false;
    }
    const std::string data = nlohmann::json(state).dump();
    return RunInTransaction(settings_, [&](Database& database) {
        // The coin and path binds serve all three statements, while :data occurs only in the
        // UPDATE and the INSERT. Storing the same coin and path twice leaves one row with the
        // later data.
        return Upsert(database,
                      {QStringLiteral("SELECT 1 FROM hdwallet_address_state WHERE coin_uid = :coin_uid AND "
                                      "deriv_path = :deriv_path;"),
                       QStringLiteral("UPDATE hdwallet_address_state SET data = :data WHERE coin_uid = "
                                      ":coin_uid AND deriv_path = :deriv_path;"),
                       QStringLiteral("INSERT INTO hdwallet_address_state (coin_uid, deriv_path, data) "
                                      "VALUES (:coin_uid, :deriv_path, :data);")},
                      CoinAndPath(coinUid, state.path), {{QStringLiteral(":data"), Text(data)}});
    });
}

bool VelkorDatabase::GetAddressState(const std::string& coinUid, const hdwallet::DerivationPath& path,
                                     std::optional<AddressState>& state) {
    if (!path.IsValid()) {
        return false;
    }
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query,
                     QStringLiteral("SELECT data FROM hdwallet_address_state WHERE coin_uid = :coin_uid AND "
                                    "deriv_path = :deriv_path;"),
                     CoinAndPath(coinUid, path))) {
            return false;
        }
        // A missing or unreadable row leaves state as the caller passed it and still returns true;
        // false stands for an invalid path or a failed operation.
        if (query.next()) {
            if (auto read = ReadState(query.value(0))) {
                state = std::move(read);
            }
        }
        return true;
    });
}

bool VelkorDatabase::GetAddressState(const std::string& coinUid,
                                     std::optional<std::vector<AddressState>>& states) {
    return RunInTransaction(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query,
                     QStringLiteral("SELECT data FROM hdwallet_address_state WHERE coin_uid = :coin_uid;"),
                     {{QStringLiteral(":coin_uid"), Text(coinUid)}})) {
            return false;
        }
        while (query.next()) {
            if (auto read = ReadState(query.value(0))) {
                // The list is created with the first readable row. Of three rows with one
                // unreadable the caller gets two states; with none readable an empty optional
                // stays empty.
                if (!states) {
                    states.emplace();
                }
                states->push_back(std::move(*read));
            }
        }
        return true;
    });
}

bool VelkorDatabase::RemoveAddressState(const std::string& coinUid, const hdwallet::DerivationPath& path) {
    if (!path.IsValid()) {
        return false;
    }
    return RunStatement(
        QStringLiteral(
            "DELETE FROM hdwallet_address_state WHERE coin_uid = :coin_uid AND deriv_path = :deriv_path;"),
        CoinAndPath(coinUid, path));
}

bool VelkorDatabase::RemoveAddressState(const std::string& coinUid) {
    return RunStatement(QStringLiteral("DELETE FROM hdwallet_address_state WHERE coin_uid = :coin_uid;"),
                        {{QStringLiteral(":coin_uid"), Text(coinUid)}});
}

bool VelkorDatabase::RemoveAddressState() {
    return RunStatement(QStringLiteral("DELETE FROM hdwallet_address_state;"), {});
}

}  // namespace velkor::core::database::sql
