/*
 * Stores swaps, orders and message confirmations as encrypted records and reads them back. Each
 * public operation on the tables enters RunKeyed, which checks the key material and then runs the
 * body in a transaction. Writers encrypt first and then upsert; readers select, decrypt under the
 * row's id and only then apply a maker filter, because the maker is known only from the decrypted
 * record. A true result means the operation ran, not that a row was found: readers leave their
 * output argument untouched when there is nothing to return.
 */
#include "core/database/sql/VelkorDatabase.h"

#include "app/utils/Log.h"
#include "core/database/sql/EncryptedRecords.h"
#include "core/database/sql/OperationFrame.h"
#include "core/database/sql/RowCipher.h"
#include "core/identity/DatabaseSecret.h"
#include "core/orders/IOrder.h"
#include "core/swaps/coinswap/CoinSwap.h"
#include "core/trades/ITrade.h"
#include "protocol/coin-swap-msg-confirm.pb.h"

#include <QByteArray>

// The swap, order and message-confirmation tables keep each record encrypted under its row key;
// the plain columns hold only what must be selectable without decrypting.

namespace velkor::core::database::sql {

namespace {

using velkor::swaps::coinswap::protocol::MessageConfirm;

// A null order matches no maker, so a trade with one order missing can still be matched through
// its other order.
bool MakerMatches(const orders::OrderPtr& order, const std::string& makerId) {
    return order && order->GetMaker().id == makerId;
}

// Without a maker id every swap passes, even one that has no trade. With an id, the swap needs a
// trade in which the maker order or the taker order was made by that id, so a party finds its
// swaps whichever side it took.
bool SwapMatches(const swaps::coinswap::CoinSwap& swap, const std::optional<std::string>& makerId) {
    if (!makerId) {
        return true;
    }
    const auto& trade = swap.GetTrade();
    return trade &&
           (MakerMatches(trade->GetMakerOrder(), *makerId) || MakerMatches(trade->GetTakerOrder(), *makerId));
}

// Without a maker id a null order passes too, so callers must rule out a failed decryption before
// they ask.
bool OrderMatches(const orders::OrderPtr& order, const std::optional<std::string>& makerId) {
    return !makerId || MakerMatches(order, *makerId);
}

// A swap row that cannot be read is reported by its id alone (the record holds secrets) so
// that it is never lost without a trace.
void LogUnreadableSwap(const std::string& swapId) {
    VLOG_ERROR(velkor::log::Database) << "Stored swap record cannot be read, swap id: " << swapId;
}

// The id must be the one the row was written under, as it takes part in the decryption. Failure is
// logged here but left to the caller to judge: GetCoinSwap fails on it, while GetAllCoinSwaps goes
// on to the next row.
std::optional<swaps::coinswap::CoinSwap> ReadSwapRow(const DatabaseSettings& settings,
                                                     const std::string& swapId, const QVariant& column) {
    auto swap = DecryptCoinSwap(settings, swapId, FromColumnText(column.toByteArray()));
    if (!swap) {
        LogUnreadableSwap(swapId);
    }
    return swap;
}

// Shared by the single and the batch write. A null order or a failed encryption returns false
// before any SQL runs, so a row already stored under that id is not replaced.
bool UpsertOrder(Database& database, const DatabaseSettings& settings, const orders::OrderPtr& order) {
    if (!order) {
        return false;
    }
    const std::string& id = order->GetId();
    const auto cipher = EncryptOrder(settings, id, order);
    if (!cipher) {
        return false;
    }
    // UPDATE and INSERT use the same placeholder names, so one key list and one column list fit
    // both. A new column has to go into both statements and into the binds.
    return Upsert(database,
                  {QStringLiteral("SELECT order_id FROM orders WHERE order_id = :order_id;"),
                   QStringLiteral("UPDATE orders SET data = :data WHERE order_id = :order_id;"),
                   QStringLiteral("INSERT INTO orders (order_id, data) VALUES (:order_id, :data);")},
                  {{QStringLiteral(":order_id"), Text(id)}},
                  {{QStringLiteral(":data"), ToColumnText(*cipher)}}, QString::fromStdString(id));
}

// Returns true when the order is absent or belongs to another maker, and false only when a
// statement fails. This lets DeleteOrders carry on past ids that have nothing to delete.
bool DeleteOrderRow(Database& database, const DatabaseSettings& settings, const std::string& orderId,
                    const std::optional<std::string>& makerId) {
    QSqlQuery query = database.CreateQuery();
    if (!Execute(query, QStringLiteral("SELECT order_id, data FROM orders WHERE order_id = :order_id;"),
                 {{QStringLiteral(":order_id"), Text(orderId)}})) {
        return false;
    }
    // A row counts as found only if its id is exactly the requested text.
    if (!query.next() || query.value(0).toString() != QString::fromStdString(orderId)) {
        return true;
    }
    // The maker is not a plain column, so the record must be decrypted to learn it. With makerId
    // "A", a readable order made by "B" stays; without a makerId the row is deleted without being
    // decrypted.
    if (makerId) {
        // A row that does not decrypt cannot be anyone else's order: it goes.
        const auto order = DecryptOrder(settings, orderId, FromColumnText(query.value(1).toByteArray()));
        if (order && !MakerMatches(order, *makerId)) {
            return true;
        }
    }
    QSqlQuery remove = database.CreateQuery();
    return Execute(remove, QStringLiteral("DELETE FROM orders WHERE order_id = :order_id;"),
                   {{QStringLiteral(":order_id"), Text(orderId)}});
}

// Frame of the encrypted tables: without the wallet's database secret and its saved client UUID
// no row can be written or read, and the operation fails instead of treating every row as
// unreadable.
template <typename Body>
bool RunKeyed(const DatabaseSettings& settings, Body&& body) {
    // Both values are tested before RunInTransaction is called, so a refused operation never gets
    // as far as the database.
    if (!IsDatabaseSecret(settings.database_secret) || settings.client_uuid.isNull()) {
        return false;
    }
    return RunInTransaction(settings, std::forward<Body>(body));
}

}  // namespace

// The sql:: prefix is needed to reach the free function, because plain lookup would stop at the
// member of the same name. The same goes for the encrypt and decrypt wrappers that follow.
std::optional<CipherParams> VelkorDatabase::MakeCipherParams(const std::string& rowKey) const {
    return sql::MakeCipherParams(settings_, rowKey);
}

std::optional<QByteArray> VelkorDatabase::EncryptCoinSwap(const std::string& swapId,
                                                          const swaps::coinswap::CoinSwap& swap) const {
    return sql::EncryptCoinSwap(settings_, swapId, swap);
}

std::optional<swaps::coinswap::CoinSwap> VelkorDatabase::DecryptCoinSwap(const std::string& swapId,
                                                                         const QByteArray& ciphertext) const {
    return sql::DecryptCoinSwap(settings_, swapId, ciphertext);
}

std::optional<QByteArray> VelkorDatabase::EncryptOrder(const std::string& orderId,
                                                       const orders::OrderPtr& order) const {
    return sql::EncryptOrder(settings_, orderId, order);
}

// Failure shows as a null pointer here, not as an empty optional as in the other two decrypt
// wrappers.
orders::OrderPtr VelkorDatabase::DecryptOrder(const std::string& orderId,
                                              const QByteArray& ciphertext) const {
    return sql::DecryptOrder(settings_, orderId, ciphertext);
}

std::optional<QByteArray> VelkorDatabase::EncryptMessageConfirm(const std::string& msgUuid,
                                                                const MessageConfirm& confirm) const {
    return sql::EncryptMessageConfirm(settings_, msgUuid, confirm);
}

std::optional<MessageConfirm> VelkorDatabase::DecryptMessageConfirm(const std::string& msgUuid,
                                                                    const QByteArray& ciphertext) const {
    return sql::DecryptMessageConfirm(settings_, msgUuid, ciphertext);
}

// The two flags are copied out of the swap into plain columns so that GetAllCoinSwaps can select
// on sm_end without decrypting. They are written in the same statement as the record they come
// from; updating data alone would let them drift apart.
bool VelkorDatabase::AddOrUpdateCoinSwap(const swaps::coinswap::CoinSwap& swap) {
    return RunKeyed(settings_, [&](Database& database) {
        const std::string& id = swap.GetSwapId();
        const bool finished = swap.IsSwapFinished();
        const bool stateMachineEnd = swap.IsStateMachineFinished();
        const auto cipher = EncryptCoinSwap(id, swap);
        // Leaving before the upsert keeps the previously stored record when the new one cannot be
        // encrypted.
        if (!cipher) {
            return false;
        }
        return Upsert(
            database,
            {QStringLiteral("SELECT swap_id FROM coin_swaps WHERE swap_id = :swap_id;"),
             QStringLiteral("UPDATE coin_swaps SET finished = :finished, sm_end = :sm_end, data = :data "
                            "WHERE swap_id = :swap_id;"),
             QStringLiteral(
                 "INSERT INTO coin_swaps (swap_id, finished, sm_end, data) VALUES (:swap_id, :finished, "
                 ":sm_end, :data);")},
            {{QStringLiteral(":swap_id"), Text(id)}},
            {{QStringLiteral(":finished"), QVariant(finished)},
             {QStringLiteral(":sm_end"), QVariant(stateMachineEnd)},
             {QStringLiteral(":data"), ToColumnText(*cipher)}},
            QString::fromStdString(id));
    });
}

// False means the query failed or the row could not be read. True with swap unchanged means no
// such row, or one that belongs to another maker, so pass in an empty optional to tell whether a
// swap was found.
bool VelkorDatabase::GetCoinSwap(const std::string& swapId, std::optional<swaps::coinswap::CoinSwap>& swap,
                                 const std::optional<std::string>& makerId) {
    return RunKeyed(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query, QStringLiteral("SELECT swap_id, data FROM coin_swaps WHERE swap_id = :swap_id;"),
                     {{QStringLiteral(":swap_id"), Text(swapId)}})) {
            return false;
        }
        // A different id counts as no row, which also keeps the record from being decrypted under
        // an id that is not its own.
        if (!query.next() || query.value(0).toString() != QString::fromStdString(swapId)) {
            return true;
        }
        auto record = ReadSwapRow(settings_, swapId, query.value(1));
        if (!record) {
            return false;
        }
        // A swap of another maker is held back without an error, so to the caller it looks like a
        // missing one.
        if (SwapMatches(*record, makerId)) {
            swap = std::move(*record);
        }
        return true;
    });
}

// A row that cannot be read is logged and passed over, so one damaged record does not hide the
// rest and the call still returns true. With three rows, one unreadable and one of another maker,
// the caller gets a list of one.
bool VelkorDatabase::GetAllCoinSwaps(std::optional<std::vector<swaps::coinswap::CoinSwap>>& swaps,
                                     const std::optional<std::string>& makerId,
                                     const std::optional<bool>& stateMachineEnd) {
    // The filter has three states: no value selects every row, true those with sm_end 1, false
    // those with sm_end 0. The values match the bool that AddOrUpdateCoinSwap binds.
    const QString statement = !stateMachineEnd ? QStringLiteral("SELECT swap_id, data FROM coin_swaps;")
                              : *stateMachineEnd
                                  ? QStringLiteral("SELECT swap_id, data FROM coin_swaps WHERE sm_end = 1;")
                                  : QStringLiteral("SELECT swap_id, data FROM coin_swaps WHERE sm_end = 0;");
    return RunKeyed(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query, statement, {})) {
            return false;
        }
        while (query.next()) {
            // Each record is encrypted under its own id, so the id has to be selected along with
            // the data.
            const std::string id = query.value(0).toString().toStdString();
            auto record = ReadSwapRow(settings_, id, query.value(1));
            if (!record || !SwapMatches(*record, makerId)) {
                continue;
            }
            // The list is made at the first match, so no match leaves an absent list absent
            // instead of empty. A list passed in with entries keeps them and grows.
            if (!swaps) {
                swaps.emplace();
            }
            swaps->push_back(std::move(*record));
        }
        return true;
    });
}

bool VelkorDatabase::AddOrUpdateOrder(const orders::OrderPtr& order) {
    return RunKeyed(settings_, [&](Database& database) { return UpsertOrder(database, settings_, order); });
}

// The whole batch shares one transaction, and the first order that is null, cannot be encrypted or
// cannot be written ends it with false. An empty batch succeeds if the keys are present.
bool VelkorDatabase::AddOrUpdateOrders(const std::vector<orders::OrderPtr>& orders) {
    return RunKeyed(settings_, [&](Database& database) {
        for (const auto& order : orders) {
            if (!UpsertOrder(database, settings_, order)) {
                return false;
            }
        }
        return true;
    });
}

bool VelkorDatabase::GetOrder(const std::string& orderId, std::optional<orders::OrderPtr>& order,
                              const std::optional<std::string>& makerId) {
    return RunKeyed(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query, QStringLiteral("SELECT order_id, data FROM orders WHERE order_id = :order_id;"),
                     {{QStringLiteral(":order_id"), Text(orderId)}})) {
            return false;
        }
        if (!query.next()) {
            return true;
        }
        auto record = DecryptOrder(orderId, FromColumnText(query.value(1).toByteArray()));
        // An order that does not decrypt fails this call, whereas GetAllOrders skips such a row.
        if (!record) {
            return false;
        }
        if (OrderMatches(record, makerId)) {
            order = std::move(record);
        }
        return true;
    });
}

// Rows that do not decrypt are skipped without a log entry, unlike swaps, and the call still
// returns true. As with swaps, the list is made only once an order matches.
bool VelkorDatabase::GetAllOrders(std::optional<std::vector<orders::OrderPtr>>& orders,
                                  const std::optional<std::string>& makerId) {
    return RunKeyed(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query, QStringLiteral("SELECT order_id, data FROM orders;"), {})) {
            return false;
        }
        while (query.next()) {
            auto record = DecryptOrder(query.value(0).toString().toStdString(),
                                       FromColumnText(query.value(1).toByteArray()));
            // The null test has to stand first, because OrderMatches accepts a null order when no
            // maker id is given.
            if (!record || !OrderMatches(record, makerId)) {
                continue;
            }
            if (!orders) {
                orders.emplace();
            }
            orders->push_back(std::move(record));
        }
        return true;
    });
}

// The result does not tell whether a row was removed, since an absent order and another maker's
// order both give true.
bool VelkorDatabase::DeleteOrder(const std::string& orderId, const std::optional<std::string>& makerId) {
    return RunKeyed(
        settings_, [&](Database& database) { return DeleteOrderRow(database, settings_, orderId, makerId); });
}

// All ids are handled in one transaction. Missing ids and other makers' orders do not stop the
// loop; a failed statement does.
bool VelkorDatabase::DeleteOrders(const std::vector<std::string>& orderIds,
                                  const std::optional<std::string>& makerId) {
    return RunKeyed(settings_, [&](Database& database) {
        for (const auto& id : orderIds) {
            if (!DeleteOrderRow(database, settings_, id, makerId)) {
                return false;
            }
        }
        return true;
    });
}

// The record holds the whole message, while confirmed and timestamp are copies kept in plain
// columns. GetMessageConfirm reads the record alone, so a change made only to the plain columns
// would not show there.
bool VelkorDatabase::AddOrUpdateMessageConfirm(const MessageConfirm& confirm) {
    return RunKeyed(settings_, [&](Database& database) {
        const std::string& id = confirm.msg_uuid();
        const auto cipher = EncryptMessageConfirm(id, confirm);
        if (!cipher) {
            return false;
        }
        // The cast to qint64 gives the bound timestamp a 64-bit integer type that fits the BIGINT
        // column, whatever integer type the getter returns.
        return Upsert(
            database,
            {QStringLiteral("SELECT uuid FROM message_confirm WHERE uuid = :uuid;"),
             QStringLiteral("UPDATE message_confirm SET confirmed = :confirmed, timestamp = :timestamp, "
                            "data = :data WHERE uuid = :uuid;"),
             QStringLiteral("INSERT INTO message_confirm (uuid, confirmed, timestamp, data) VALUES (:uuid, "
                            ":confirmed, :timestamp, :data);")},
            {{QStringLiteral(":uuid"), Text(id)}},
            {{QStringLiteral(":confirmed"), QVariant(confirm.confirmed())},
             {QStringLiteral(":timestamp"), QVariant(qint64(confirm.timestamp_ms()))},
             {QStringLiteral(":data"), ToColumnText(*cipher)}},
            QString::fromStdString(id));
    });
}

// No row gives true with confirm unchanged; a row that does not decrypt gives false. There is no
// maker filter for confirmations.
bool VelkorDatabase::GetMessageConfirm(const std::string& uuid, std::optional<MessageConfirm>& confirm) {
    return RunKeyed(settings_, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        if (!Execute(query, QStringLiteral("SELECT uuid, data FROM message_confirm WHERE uuid = :uuid;"),
                     {{QStringLiteral(":uuid"), Text(uuid)}})) {
            return false;
        }
        if (!query.next() || query.value(0).toString() != QString::fromStdString(uuid)) {
            return true;
        }
        auto record = DecryptMessageConfirm(uuid, FromColumnText(query.value(1).toByteArray()));
        if (!record) {
            return false;
        }
        confirm = std::move(*record);
        return true;
    });
}

}  // namespace velkor::core::database::sql
