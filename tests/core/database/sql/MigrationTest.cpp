/*
 * Checks that wallet database files of schema versions 1 to 5 are brought to version 6 with their
 * rows converted, and that a run which fails leaves the file unchanged. MakeVersionFile builds an
 * old file with that version's own creator, closes it and fills it through the sqlite3 shell, so
 * the rows do not pass through the current store code. The tests then run either the whole update
 * through VelkorDatabase or single updaters inside a transaction, and read the result back through
 * the shell and the store. The wallet's configuration file is an input too: the version 2 step
 * takes the network from it, so it has to be written before an update starts.
 */
#include "RecordsFixture.h"
#include "StoreFixture.h"

#include "app/config/VelkorConfigurator.h"
#include "core/coins/Coin.h"
#include "core/database/sql/ICreator.h"
#include "core/database/sql/RowCipher.h"
#include "core/database/sql/VelkorDatabaseCreators.h"
#include "core/database/sql/VelkorDatabaseUpdaterV3.h"
#include "core/orders/OrderJson.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

namespace velkor::test {
namespace {

using core::database::DatabaseSettings;
using core::database::sql::Database;
using core::database::sql::VelkorDatabase;
using json = nlohmann::json;

// The comment and the line break inside the text are deliberate: parsing it and writing it out
// again would lose both, so equality after migration proves the original bytes were encrypted. The
// MARKER value is what the test later searches for in the raw file.
const QString kSwapText =
    QStringLiteral("{ \"swap_id\": \"swap-1\", // kept as written\n \"secret\": \"MARKER-4d1c9e\" }");

// The wallet's own configuration, in the wallet's folder.
void WriteWalletConfig(const DatabaseSettings& settings, const std::optional<json>& config) {
    const std::string& id = settings.wallet_id.text;
    const QString path = config::VelkorConfigurator::GetConfigPath(id);
    ASSERT_TRUE(QDir().mkpath(config::VelkorConfigurator::GetWalletFolderPath(id)));
    // Removing the file first makes nullopt mean a wallet without any configuration, even when an
    // earlier case wrote one under the same wallet id.
    QFile::remove(path);
    if (config) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(config->dump()));
    }
    // The test settings share one wallet id, so a configuration cached from an earlier case must
    // not answer for the file just written.
    config::VelkorConfigurator::ClearCache(id);
}

// NetType("mainnet") gives {"common":{"net-type":"mainnet"}}.
json NetType(const char* net) {
    return {{"common", {{"net-type", net}}}};
}

std::string OrderText(const core::orders::OrderPtr& order) {
    json envelope;
    core::orders::OrderToJson(envelope, order);
    return envelope.dump();
}

// Makes an SQL string literal by doubling each single quote inside the text: it's becomes 'it''s'.
QString Quoted(const std::string& text) {
    return QStringLiteral("'") +
           QString::fromStdString(text).replace(QStringLiteral("'"), QStringLiteral("''")) +
           QStringLiteral("'");
}

// Serialized messages are binary, so they go into the shell command as an SQLite blob literal: the
// bytes 0a 05 become X'0a05'.
QString HexBlob(const velkor::swaps::coinswap::protocol::MessageConfirm& confirm) {
    return QStringLiteral("X'") +
           QString::fromLatin1(QByteArray::fromStdString(confirm.SerializeAsString()).toHex()) +
           QStringLiteral("'");
}

// A file of schema version `version` made with that version's own statements, holding rows of
// every kind that version keeps.
void MakeVersionFile(const DatabaseSettings& settings, unsigned version) {
    // The tables are created in one transaction on the store's thread. A failed assertion returns
    // from the lambda before Commit, and OnStoreThread then rolls the transaction back.
    OnStoreThread(settings, [&](Database& database) {
        ASSERT_TRUE(database.IsOpen());
        ASSERT_TRUE(database.Transaction());
        core::database::sql::VelkorDatabaseCreators creators;
        const auto creator = creators.GetCreator(version);
        ASSERT_TRUE(creator);
        ASSERT_TRUE((*creator)->CreateTables(database));
        ASSERT_TRUE(database.Commit());
    });
    // At rest, as the older version left it: everything in the file, no log beside it.
    core::database::sql::StoreOwner::Close(settings.GetFilePath());
    const QString file = settings.GetFilePath();
    ASSERT_EQ(Sqlite(file, QStringLiteral("SELECT database_version FROM version;")), std::to_string(version));
    // Two good orders and three the migration has to drop: one trading XMR against XMR, one that
    // is not JSON and one whose data lacks nearly everything. All three texts go into a single arg
    // call, which substitutes in one pass, so a percent sign inside the JSON cannot be taken for a
    // placeholder.
    const QString orders =
        QStringLiteral(
            "INSERT INTO orders VALUES ('old-1', %1), ('old-2', %2), ('bad-pair', %3), ('not-json', 'x{'), "
            "('wrong-type', '{\"type\":\"Limit\",\"data\":{\"price\":3}}');")
            .arg(Quoted(OrderText(MakeOrder("old-1", "{someone}", "2"))),
                 Quoted(OrderText(MakeOrder("old-2", "{someone}", "3"))),
                 Quoted(OrderText(core::orders::OrderPtr(
                     MakeOrder("bad-pair", "{someone}")
                         ->Clone({{"beta_asset",
                                   {{"coin_uid", MainnetCoin("XMR")->coin_uid},
                                    {"coin_code", "XMR"},
                                    {"total_amount", "1"},
                                    {"current_amount", "1"},
                                    {"lot_size", "0"}}},
                                  {"assets_uid",
                                   MainnetCoin("XMR")->coin_uid + "/" + MainnetCoin("XMR")->coin_uid}})))));
    Sqlite(file, orders);
    // Only version 1 gets these rows: their second column is a bare type such as 'eth', which the
    // version 2 step has to turn into a coin uid.
    if (version == 1) {
        Sqlite(file,
               QStringLiteral("INSERT INTO ethlike_transaction_verbose VALUES ('h1', 'eth', '{}', 10, 1000), "
                              "('h2', 'eth-internal', '{}', 11, 1001), ('h3', 'erc20', '{}', 12, 1002);"
                              "INSERT INTO swaps VALUES ('s1', '{}', 1);"));
    }
    if (version >= 3) {
        Sqlite(file, QStringLiteral(
                         "INSERT INTO coin_swaps VALUES ('swap-1', 0, 0, %1), ('swap-2', 1, 1, 'not json');")
                         .arg(Quoted(kSwapText.toStdString())));
        // own-1 and own-2 both confirm msg-1, at 100 and 300, so keying by message has to choose
        // between them. The blob of own-4 is four bytes of an unfinished varint, which cannot be
        // parsed as a message.
        Sqlite(
            file,
            QStringLiteral("INSERT INTO message_confirm VALUES ('own-1', 1, 100, 'a', %1), "
                           "('own-2', 1, 300, 'a', %2), ('own-3', 0, 200, 'a', %3), ('own-4', 1, 1, 'a', "
                           "X'ffffffff');")
                .arg(HexBlob(MakeConfirm("own-1", "msg-1", 100)), HexBlob(MakeConfirm("own-2", "msg-1", 300)),
                     HexBlob(MakeConfirm("own-3", "msg-2", 200, false))));
    }
}

class MigrationTest : public ::testing::TestWithParam<unsigned> {
protected:
    // Mainnet has to be configured before the update because the Ethereum rows are expected to get
    // mainnet coin uids.
    void SetUp() override { WriteWalletConfig(settings, NetType("mainnet")); }

    std::string Sql(const QString& command) { return Sqlite(settings.GetFilePath(), command); }

    // Must stay declared above the store, which is initialized from it; members are initialized in
    // declaration order.
    DatabaseSettings settings = MakeStoreSettings();
    VelkorDatabase store{settings};
};

TEST_P(MigrationTest, OldFileReachesVersion6WithItsRowsMoved) {
    const unsigned version = GetParam();
    MakeVersionFile(settings, version);
    ASSERT_TRUE(store.CreateOrUpdate(std::nullopt));
    EXPECT_EQ(Sql(QStringLiteral("SELECT * FROM version;")), "6|3|0|0|v3.0.0-beta");
    // One backup for the whole run, not one per step: a version 1 file passes through five steps
    // and still has a single copy.
    EXPECT_EQ(Backups(settings).size(), 1);
    EXPECT_EQ(Sql(QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('orders');")),
              "order_id,data");
    EXPECT_EQ(Sql(QStringLiteral("SELECT group_concat(name) FROM pragma_table_info('message_confirm');")),
              "uuid,confirmed,timestamp,data");
    // A second run finds nothing to do: the migrated file is left byte for byte.
    const QByteArray migrated = FileBytes(settings.GetFilePath());
    ASSERT_TRUE(store.CreateOrUpdate(std::nullopt));
    EXPECT_EQ(FileBytes(settings.GetFilePath()), migrated);

    // Stays without a value when the table holds no orders, which is what the version 1 case
    // checks; the call itself still succeeds.
    std::optional<std::vector<core::orders::OrderPtr>> orders;
    ASSERT_TRUE(store.GetAllOrders(orders, std::nullopt));
    if (version == 1) {
        // Version 2 empties the orders and swaps of version 1 and gives the Ethereum rows coin uids.
        EXPECT_FALSE(orders);
        EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM orders UNION ALL SELECT COUNT(*) FROM swaps;")),
                  "0\n0");
        // The native and the internal type both map to the ETH uid, while erc20 maps to the USDT
        // uid. The old type is kept in its own column.
        EXPECT_EQ(Sql(QStringLiteral(
                      "SELECT tx_hash, coin_uid, type FROM ethlike_transaction_verbose ORDER BY tx_hash;")),
                  "h1|1:44:60:60:1:0:0:0:ETH:1:1|eth\nh2|1:44:60:60:1:0:0:0:ETH:1:1|eth-internal\n"
                  "h3|1:44:60:60:1:0:1:1:USDT:1:1|erc20");
        return;
    }

    // The two valid orders, re-keyed, made by this client, with beta = alpha x price; the others are gone.
    ASSERT_TRUE(orders);
    ASSERT_EQ(orders->size(), 2u);
    EXPECT_EQ(Sql(QStringLiteral("SELECT COUNT(*) FROM orders;")), "2");
    const std::string client = settings.client_uuid.toString(QUuid::WithBraces).toStdString();
    // The old ids, such as old-1, do not fit this pattern, so a match shows the order got a new
    // id.
    const QRegularExpression id32(QStringLiteral("^[0-9A-Za-z]{32}$"));
    std::vector<std::string> amounts;
    for (const auto& order : *orders) {
        EXPECT_TRUE(id32.match(QString::fromStdString(order->GetId())).hasMatch()) << order->GetId();
        // Both maker fields replace old values, {someone} and {someone}-address, with this
        // wallet's client uuid in braces.
        EXPECT_EQ(order->GetMaker().id, client);
        EXPECT_EQ(order->GetMaker().network_address, client);
        const auto& alpha = order->GetAlphaAsset();
        // MakeOrder states a beta total of 0.5 whatever the amount. Recomputed at price 0.005, 2
        // XMR gives 0.01 and 3 XMR gives 0.015.
        EXPECT_EQ(order->GetBetaAsset().current_amount, float100_t(alpha.current_amount * order->GetPrice()));
        // With the id replaced, the amount is what tells the two orders apart: 2 was old-1 and 3
        // was old-2.
        const std::string amount = velkor::utils::ToString(alpha.current_amount);
        amounts.push_back(amount);
        json now;
        json before;
        order->ToJson(now);
        MakeOrder(amount == "2" ? "old-1" : "old-2", "{someone}", amount.c_str())->ToJson(before);
        // These are the parts the migration rewrites. With them removed, the rest of the order has
        // to equal a freshly built original.
        for (const char* key : {"id", "maker", "beta_asset"}) {
            now.erase(key);
            before.erase(key);
        }
        EXPECT_EQ(now, before);
        std::optional<core::orders::OrderPtr> keyed;
        // Finding the order by its new id shows that the key column changed together with the
        // JSON.
        EXPECT_TRUE(store.GetOrder(order->GetId(), keyed, client));
        EXPECT_TRUE(keyed);
    }
    // The new ids give no fixed order of rows, so the amounts are sorted before comparing.
    std::sort(amounts.begin(), amounts.end());
    EXPECT_EQ(amounts, (std::vector<std::string>{"2", "3"}));
    // MakeVersionFile adds swaps and confirmations only from version 3 on, so a version 2 file has
    // nothing more to check.
    if (version < 3) {
        return;
    }

    // Swap rows are encrypted in place, byte for byte; a row that is not JSON keeps its text.
    const QByteArray column = QByteArray::fromStdString(
        Sql(QStringLiteral("SELECT data FROM coin_swaps WHERE swap_id = 'swap-1';")));
    // Decryption takes the row's own id as well as the settings, which hold the secret and the
    // client uuid.
    const auto plain =
        core::database::sql::DecryptRow(settings, "swap-1", core::database::sql::FromColumnText(column));
    ASSERT_TRUE(plain);
    EXPECT_EQ(QString::fromUtf8(*plain), kSwapText);
    EXPECT_EQ(Sql(QStringLiteral("SELECT data FROM coin_swaps WHERE swap_id = 'swap-2';")), "not json");
    std::optional<std::vector<core::swaps::coinswap::CoinSwap>> swaps;
    // The unparsable swap-2 stays in the table but is left out of the loaded list, hence one swap
    // from two rows.
    ASSERT_TRUE(store.GetAllCoinSwaps(swaps, std::nullopt, std::nullopt));
    ASSERT_TRUE(swaps);
    ASSERT_EQ(swaps->size(), 1u);
    EXPECT_EQ(swaps->front().GetSwapId(), "swap-1");
    // Searching raw bytes, log included, also finds plain text left behind in freed pages, which a
    // query would not show.
    EXPECT_FALSE(FileBytesWithLog(settings.GetFilePath()).contains("MARKER-4d1c9e"));

    // Confirmations keyed by the confirmed message; of two for one message the latest stays.
    EXPECT_EQ(Sql(QStringLiteral("SELECT uuid, confirmed, timestamp FROM message_confirm ORDER BY uuid;")),
              "msg-1|1|300\nmsg-2|0|200");
    // Only the key changes: the row for msg-1 still holds the exact message whose own uuid is
    // own-2. own-1 lost to the later timestamp and own-4 could not be parsed.
    for (const auto& expected :
         {MakeConfirm("own-2", "msg-1", 300), MakeConfirm("own-3", "msg-2", 200, false)}) {
        std::optional<velkor::swaps::coinswap::protocol::MessageConfirm> confirm;
        EXPECT_TRUE(store.GetMessageConfirm(expected.msg_uuid(), confirm));
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->SerializeAsString(), expected.SerializeAsString());
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, MigrationTest, ::testing::Values(1u, 2u, 3u, 4u, 5u));

// The version 2 and 3 steps alone on a version 1 file, for each network the wallet's configuration names.
TEST(MigrationV2Test, CoinUidsFollowTheWalletsOwnNetworkAndSurviveVersion3) {
    // A null btc means the version 2 step must refuse to run, as it has no configuration to take a
    // network from.
    struct Case {
        std::optional<json> config;
        const char* btc;
        const char* usdt;
    };
    // A configuration that names no network gives the same uids as testnet. The networks differ in
    // the fourth field: 0 against 1 for BTC, 60 against 1 for USDT.
    const Case cases[] = {
        {NetType("mainnet"), "1:44:0:0:1:1:0:0:BTC:0:0", "1:44:60:60:1:0:1:1:USDT:1:1"},
        {NetType("testnet"), "1:44:0:1:1:1:0:0:BTC:0:0", "1:44:60:1:1:0:1:1:USDT:1:1"},
        {json{{"common", json::object()}}, "1:44:0:1:1:1:0:0:BTC:0:0", "1:44:60:1:1:0:1:1:USDT:1:1"},
        {std::nullopt, nullptr, nullptr},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config ? c.config->dump() : "no configuration");
        // A folder per case gives each its own database file, although the wallet id and its
        // configuration path stay the same.
        const auto settings = MakeStoreSettings(QStringLiteral("wallet-%1").arg(index++));
        MakeVersionFile(settings, 1);
        Sqlite(settings.GetFilePath(),
               QStringLiteral(
                   "INSERT INTO transactions_history VALUES ('t1', '1.5', 'BTC', 1, 'a', NULL, 5, 1), "
                   "('t2', '2', 'USDT', 0, 'b', 'c', 6, 0);"));
        WriteWalletConfig(settings, c.config);
        bool updated = false;
        OnStoreThread(settings, [&](Database& database) {
            ASSERT_TRUE(database.Transaction());
            core::database::sql::VelkorDatabaseCreators creators;
            // The updaters receive the address of creators, which is therefore declared first and
            // destroyed last.
            core::database::sql::VelkorDatabaseUpdaterV2 updater(&creators);
            updated = updater.Update(database);
            EXPECT_EQ(updated, c.btc != nullptr);
            if (!updated) {
                return;  // the transaction is discarded
            }
            // Version 3 then lets the from column hold NULL and keeps every value, NULL included.
            core::database::sql::VelkorDatabaseUpdaterV3 next(&creators);
            // The updaters are called directly here, so the test records version 2 itself before
            // the next step starts.
            ASSERT_TRUE(updater.WriteVersion(database));
            ASSERT_TRUE(next.Update(database));
            ASSERT_TRUE(database.Commit());
        });
        if (!updated) {
            continue;
        }
        EXPECT_EQ(Sqlite(settings.GetFilePath(),
                         QStringLiteral("SELECT \"notnull\" FROM pragma_table_info('transactions_history') "
                                        "WHERE name = 'from';")),
                  "0");
        // The shell prints NULL as nothing, just like an empty string, so ifnull makes it visible.
        // The backticks are needed because from and to are SQL keywords.
        EXPECT_EQ(Sqlite(settings.GetFilePath(),
                         QStringLiteral(
                             "SELECT tx_hash, coin_uid, amount, direction, `from`, ifnull(`to`, 'NULL'), "
                             "timestamp, mined FROM transactions_history ORDER BY tx_hash;")),
                  std::string("t1|") + c.btc + "|1.5|1|a|NULL|5|1\nt2|" + c.usdt + "|2|0|b|c|6|0");
        EXPECT_EQ(Sqlite(settings.GetFilePath(),
                         QStringLiteral("SELECT COUNT(*) FROM orders UNION ALL SELECT COUNT(*) FROM swaps;")),
                  "0\n0");
    }
}

// A failure inside any step rolls the whole run back: the file keeps its bytes and the backup
// made before the run stays beside it.
TEST(MigrationFailureTest, AFailingStepLeavesTheFileAsItWas) {
    // Makes recording the given version fail, inside the updater that moves the file there.
    const auto refuse = [](unsigned version) {
        // The trigger lets other versions be recorded: with refuse(4), a version 1 file completes
        // steps 2 and 3 first, and their changes have to be undone as well.
        return QStringLiteral(
                   "CREATE TRIGGER refuse BEFORE UPDATE ON version WHEN NEW.database_version = %1 "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;")
            .arg(version);
    };
    struct Case {
        const char* name;
        unsigned version;
        QString inject;
        bool withSecret;
        bool withClientUuid = true;
    };
    // The uppercase 'ETH' is not one of the known types, and it has to stop the run instead of
    // being skipped. The last two cases start at version 5, where plain swap rows are waiting to
    // be encrypted.
    const Case cases[] = {
        {"version 2 step", 1, refuse(2), true},
        {"version 3 step", 1, refuse(3), true},
        {"version 4 step", 1, refuse(4), true},
        {"version 5 step", 1, refuse(5), true},
        {"version 6 step", 1, refuse(6), true},
        {"unknown Ethereum type", 1,
         QStringLiteral("INSERT INTO ethlike_transaction_verbose VALUES ('h9', 'ETH', '{}', 1, 1);"), true},
        {"rows to encrypt without the secret", 5, QString(), false},
        {"rows to encrypt without a saved client uuid", 5, QString(), true, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = MakeStoreSettings(QStringLiteral("failing-%1").arg(index++));
        // The old file can still be built without the secret or the client uuid, since
        // MakeVersionFile writes its rows as plain text.
        if (!c.withSecret) {
            settings.SetDatabaseSecret(std::string());
        }
        if (!c.withClientUuid) {
            settings.SetClientUuid(QUuid());
        }
        // Without a configuration the version 2 step would fail by itself and hide the failure a
        // case is meant to cause.
        WriteWalletConfig(settings, NetType("testnet"));
        MakeVersionFile(settings, c.version);
        if (!c.inject.isEmpty()) {
            Sqlite(settings.GetFilePath(), c.inject);
        }
        // Taken after the injection, so the trigger or extra row belongs to the bytes that must
        // survive.
        const QByteArray before = FileBytes(settings.GetFilePath());

        VelkorDatabase store(settings);
        EXPECT_FALSE(store.CreateOrUpdate(std::nullopt));
        EXPECT_EQ(FileBytes(settings.GetFilePath()), before);
        const QStringList backups = Backups(settings);
        // A fatal check, because first() below needs a list that is not empty.
        ASSERT_EQ(backups.size(), 1);
        EXPECT_EQ(FileBytes(settings.directory + QStringLiteral("/") + backups.first()), before);
        EXPECT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("SELECT database_version FROM version;")),
                  std::to_string(c.version));
    }
}

}  // namespace
}  // namespace velkor::test
