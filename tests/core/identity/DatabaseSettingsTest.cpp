/*
 * Checks how DatabaseSettings arrives at the path of its database file. The net-type under
 * "common" names a section of the configuration, and that section's database-name becomes the file
 * name. The directory is set apart from this, and GetFilePath joins the two with a forward slash.
 */
#include "core/identity/DatabaseSettings.h"

#include <QDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;
using velkor::core::database::DatabaseSettings;

TEST(DatabaseSettingsTest, DefaultsNameNoWalletYet) {
    const DatabaseSettings settings;
    EXPECT_EQ(settings.driver, "QSQLITE");
    EXPECT_TRUE(settings.name.isEmpty());
    EXPECT_TRUE(settings.directory.isEmpty());
    // The default wallet id is all ones while the client uuid is null, so a null check tells
    // nothing about whether a wallet id was set.
    EXPECT_EQ(settings.wallet_id.text, "ffffffff-ffff-ffff-ffff-ffffffffffff");
    EXPECT_TRUE(settings.client_uuid.isNull());
}

TEST(DatabaseSettingsTest, NameComesFromTheSelectedNetwork) {
    const json networks = {{"mainnet", {{"database-name", "quorvex-mainnet.db"}}},
                           {"testnet", {{"database-name", "quorvex-testnet.db"}}}};
    struct Case {
        json common;
        const char* name;
    };
    // "regtest" has no section here and the last row has no net-type at all. Both give an empty
    // name instead of an exception.
    const Case cases[] = {
        {{{"net-type", "mainnet"}}, "quorvex-mainnet.db"},
        {{{"net-type", "testnet"}}, "quorvex-testnet.db"},
        {{{"net-type", "regtest"}}, ""},
        {json::object(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.common.dump());
        // Each case starts from a new copy, so no "common" section is left over from the case
        // before.
        json config = networks;
        config["common"] = c.common;
        DatabaseSettings settings(config);
        EXPECT_EQ(settings.name.toStdString(), c.name);
        EXPECT_EQ(settings.driver, "QSQLITE");
        EXPECT_EQ(settings.wallet_id.text, "ffffffff-ffff-ffff-ffff-ffffffffffff");
        settings.SetDirectory(QStringLiteral("/data/w"));
        // With an empty name the path ends at the slash, "/data/w/", so a caller cannot take a
        // non-empty path as proof of a file name.
        EXPECT_EQ(settings.GetFilePath().toStdString(), std::string("/data/w/") + c.name);
    }
}

TEST(DatabaseSettingsTest, PathsUseForwardSlashes) {
    DatabaseSettings settings(
        json{{"common", {{"net-type", "mainnet"}}}, {"mainnet", {{"database-name", "quorvex-mainnet.db"}}}});
    // Only the platform's own separator changes: on Linux a backslash belongs to the folder's name
    // (a home folder may hold one), and the database must stay beside the wallet file.
    settings.directory = QStringLiteral("C:\\Users\\me\\AppData\\Quorvex");
    // The directory was assigned directly, past SetDirectory, so GetFilePath has to convert the
    // separators itself.
    EXPECT_EQ(settings.GetFilePath(),
              QDir::fromNativeSeparators(settings.directory) + QStringLiteral("/quorvex-mainnet.db"));
    // SetDirectory already converts on storing, which is why the field itself is compared below.
    settings.SetDirectory(QStringLiteral("/home/a\\b/wallets/w1"));
#ifdef Q_OS_WIN
    EXPECT_EQ(settings.directory, "/home/a/b/wallets/w1");
#else
    EXPECT_EQ(settings.directory, "/home/a\\b/wallets/w1");
    EXPECT_EQ(settings.GetFilePath(), "/home/a\\b/wallets/w1/quorvex-mainnet.db");
#endif

    const QUuid client = QUuid::createUuid();
    settings.SetClientUuid(client);
    settings.SetWalletId(velkor::core::WalletId(client));
    EXPECT_EQ(settings.client_uuid, client);
    EXPECT_EQ(settings.wallet_id.uuid, client);
}
