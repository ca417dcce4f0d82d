#include "core/database/sql/VelkorDatabaseUpdaterV6.h"

#include "core/assets/Assets.h"
#include "core/coins/Coin.h"
#include "core/coins/Coins.h"
#include "core/currencies/CurrencyPairs.h"
#include "core/database/sql/Database.h"
#include "core/database/sql/EncryptedRecords.h"
#include "core/database/sql/ICreator.h"
#include "core/database/sql/ICreators.h"
#include "core/database/sql/OperationFrame.h"
#include "core/database/sql/RowCipher.h"
#include "core/database/sql/StoredJson.h"
#include "core/orders/IOrder.h"
#include "core/orders/OrderAsset.h"
#include "core/orders/OrderId.h"
#include "core/orders/OrderJson.h"
#include "core/orders/OrderValidator.h"
#include "protocol/coin-swap-msg-confirm.pb.h"

#include <nlohmann/json.hpp>

#include <map>

namespace velkor::core::database::sql {

namespace {

using velkor::swaps::coinswap::protocol::MessageConfirm;

constexpr size_t kOrderIdLength = 32;

// The stored order of a version 5 row, when it reads and passes the validator on its own.
// An order whose values have the wrong JSON type counts as unreadable: one bad row must not fail
// the whole migration, which would keep the user out of the wallet at every start.
orders::OrderPtr ReadOldOrder(const QString& text, const std::shared_ptr<assets::Assets>& assets,
                              const std::shared_ptr<currencies::CurrencyPairs>& pairs) {
    const auto json = ParseStoredJson(text);
    if (!json) {
        return nullptr;
    }
    orders::OrderPtr order;
    try {
        orders::OrderFromJson(*json, order);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!order || !orders::OrderValidator::Validate(assets, pairs, std::nullopt, {order}).first) {
        return nullptr;
    }
    return order;
}

// The order under a fresh 32-character id, made by this wallet's client, with the beta amount
// recomputed from the alpha amount and the price.
orders::OrderPtr RewriteOrder(const orders::IOrder& old, const nlohmann::json& maker) {
    const orders::OrderAsset& alpha = old.GetAlphaAsset();
    const orders::OrderAsset& beta = old.GetBetaAsset();
    const orders::OrderAsset newBeta(beta.coin_uid, beta.coin_code, beta.total_amount,
                                     float100_t(alpha.current_amount * old.GetPrice()), beta.lot_size);
    nlohmann::json betaJson;
    to_json(betaJson, newBeta);
    const nlohmann::json overrides = {
        {"id", orders::GenerateOrderId(kOrderIdLength)}, {"maker", maker}, {"beta_asset", betaJson}};
    return orders::OrderPtr(old.Clone(overrides));
}

bool InsertRow(Database& database, const QString& statement, const Binds& binds) {
    QSqlQuery query = database.CreateQuery();
    return Execute(query, statement, binds);
}

}  // namespace

unsigned VelkorDatabaseUpdaterV6::GetFromVersion() const {
    return 5;
}

unsigned VelkorDatabaseUpdaterV6::GetToVersion() const {
    return 6;
}

bool VelkorDatabaseUpdaterV6::NeedsUpdate(Database& database) {
    if (IUpdater::NeedsUpdate(database)) {
        return true;
    }
    if (!TableExists("orders", database)) {
        return false;
    }
    const auto columns = ReadTableColumns("orders", database);
    if (!columns) {
        return true;
    }
    if (columns->size() < 2) {
        return false;
    }
    return (*columns)[1].name == "json_data";
}

bool VelkorDatabaseUpdaterV6::Update(Database& database) {
    // Orders take the client UUID as their maker id and every row key includes it: without a
    // saved UUID the migrated rows would be lost at the next start, so nothing is migrated.
    if (GetCreators() == nullptr || database.GetSettings().client_uuid.isNull()) {
        return false;
    }
    // The plain records replaced below carry swap secrets: freed pages are zeroed instead of
    // keeping the old text in the file. Only this connection, which the run closes, is affected.
    QSqlQuery pragma = database.CreateQuery();
    if (!Execute(pragma, QStringLiteral("PRAGMA secure_delete = ON;"), {})) {
        return false;
    }
    return RewriteOrders(database) && EncryptCoinSwaps(database) && RebuildMessageConfirm(database);
}

bool VelkorDatabaseUpdaterV6::RewriteOrders(Database& database) {
    const auto coins = std::make_shared<coins::Coins>(true);
    const auto assets = std::make_shared<assets::Assets>(coins);
    const auto pairs = std::make_shared<currencies::CurrencyPairs>(assets);

    std::vector<orders::OrderPtr> accepted;
    if (TableExists("orders", database)) {
        QSqlQuery rows = database.CreateQuery();
        if (!Execute(rows, QStringLiteral("SELECT json_data FROM orders;"), {})) {
            return false;
        }
        while (rows.next()) {
            if (auto order = ReadOldOrder(rows.value(0).toString(), assets, pairs)) {
                accepted.push_back(std::move(order));
            }
        }
        const auto v5 = GetCreators()->GetCreator(5);
        if (!v5 || !(*v5)->DropTable("orders", database)) {
            return false;
        }
    }

    const DatabaseSettings& settings = database.GetSettings();
    const std::string client = settings.client_uuid.toString(QUuid::WithBraces).toStdString();
    const nlohmann::json maker = {{"id", client}, {"network_address", client}};
    std::vector<orders::OrderPtr> rewritten;
    rewritten.reserve(accepted.size());
    for (const auto& order : accepted) {
        rewritten.push_back(RewriteOrder(*order, maker));
    }

    const auto v6 = GetCreators()->GetCreator(6);
    if (!v6 || !(*v6)->CreateTable("orders", database)) {
        return false;
    }
    for (const auto& order : rewritten) {
        // Without the wallet's secret (or when the cipher fails) the order cannot be stored
        // encrypted; the run fails and the file stays at its old version rather than lose it.
        const auto cipher = EncryptOrder(settings, order->GetId(), order);
        if (!cipher ||
            !InsertRow(database,
                       QStringLiteral("INSERT INTO orders (order_id, data) VALUES (:order_id, :data);"),
                       {{QStringLiteral(":order_id"), Text(order->GetId())},
                        {QStringLiteral(":data"), ToColumnText(*cipher)}})) {
            return false;
        }
    }
    return true;
}

bool VelkorDatabaseUpdaterV6::EncryptCoinSwaps(Database& database) {
    if (!TableExists("coin_swaps", database)) {
        return true;
    }
    QSqlQuery ids = database.CreateQuery();
    if (!Execute(ids, QStringLiteral("SELECT swap_id FROM coin_swaps;"), {})) {
        return false;
    }
    while (ids.next()) {
        const QString id = ids.value(0).toString();
        QSqlQuery row = database.CreateQuery();
        if (!Execute(row, QStringLiteral("SELECT data FROM coin_swaps WHERE swap_id = :swap_id;"),
                     {{QStringLiteral(":swap_id"), id}})) {
            return false;
        }
        if (!row.next()) {
            continue;
        }
        const QString text = row.value(0).toString();
        if (!ParseStoredJson(text)) {
            // Not a record: left as it is; the reads report and skip it.
            continue;
        }
        // The stored text itself is encrypted, not a re-serialised record, so nothing of it changes.
        const auto cipher = EncryptRow(database.GetSettings(), id.toStdString(), text.toUtf8());
        if (!cipher) {
            return false;
        }
        QSqlQuery update = database.CreateQuery();
        if (!Execute(update, QStringLiteral("UPDATE coin_swaps SET data = :data WHERE swap_id = :swap_id;"),
                     {{QStringLiteral(":swap_id"), id}, {QStringLiteral(":data"), ToColumnText(*cipher)}})) {
            return false;
        }
    }
    return true;
}

bool VelkorDatabaseUpdaterV6::RebuildMessageConfirm(Database& database) {
    // Confirmations keyed by the message they confirm. Two rows may confirm the same message
    // (the old table was keyed by the record's own uuid); the latest one answers a repeat of that
    // message, so it is kept instead of failing the whole run on the new primary key.
    std::vector<MessageConfirm> accepted;
    std::map<std::string, size_t> byMessage;
    if (TableExists("message_confirm", database)) {
        QSqlQuery rows = database.CreateQuery();
        if (!Execute(rows, QStringLiteral("SELECT data FROM message_confirm;"), {})) {
            return false;
        }
        while (rows.next()) {
            const QByteArray bytes = rows.value(0).toByteArray();
            MessageConfirm confirm;
            if (!confirm.ParseFromArray(bytes.constData(), static_cast<int>(bytes.size()))) {
                continue;
            }
            const auto [found, inserted] = byMessage.emplace(confirm.msg_uuid(), accepted.size());
            if (inserted) {
                accepted.push_back(std::move(confirm));
            } else if (confirm.timestamp_ms() >= accepted[found->second].timestamp_ms()) {
                accepted[found->second] = std::move(confirm);
            }
        }
        const auto v5 = GetCreators()->GetCreator(5);
        if (!v5 || !(*v5)->DropTable("message_confirm", database)) {
            return false;
        }
    }
    const auto v6 = GetCreators()->GetCreator(6);
    if (!v6 || !(*v6)->CreateTable("message_confirm", database)) {
        return false;
    }
    for (const auto& confirm : accepted) {
        const auto cipher = EncryptMessageConfirm(database.GetSettings(), confirm.msg_uuid(), confirm);
        if (!cipher ||
            !InsertRow(database,
                       QStringLiteral(
                           "INSERT INTO message_confirm (uuid, confirmed, timestamp, data) VALUES (:uuid, "
                           ":confirmed, :timestamp, :data);"),
                       {{QStringLiteral(":uuid"), Text(confirm.msg_uuid())},
                        {QStringLiteral(":confirmed"), QVariant(confirm.confirmed())},
                        {QStringLiteral(":timestamp"), QVariant(qint64(confirm.timestamp_ms()))},
                        {QStringLiteral(":data"), ToColumnText(*cipher)}})) {
            return false;
        }
    }
    return true;
}

}  // namespace velkor::core::database::sql
