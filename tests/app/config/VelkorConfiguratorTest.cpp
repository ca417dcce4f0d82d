/*
 * Exercises the per-wallet configuration code end to end: a test writes a wallet's files, runs the
 * installers, then compares the result as bytes or as parsed JSON. Installers create, upgrade or
 * repair files, loaders hand out documents through a cache kept per wallet, and static readers
 * turn a document into typed values with fallbacks. Good and failed loads are both remembered, so
 * a test that rewrites a file after loading it sees the new content only after ClearCache. Several
 * tests share one wallet id and some of them count on its folder holding no earlier files or
 * backups; table-driven tests give each row its own id, so rows cannot disturb each other.
 */
#include "app/config/VelkorConfigurator.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <nlohmann/json.hpp>

#include <string>
#include <thread>
#include <vector>

using nlohmann::json;
using velkor::config::SwapTimings;
using velkor::config::VelkorConfigurator;

namespace {

// The id doubles as a folder name: config.json ends up in a folder called exactly this. The
// fresh-install test holds only if nothing was written for this id beforehand, because an
// installer leaves a usable, current file as it is.
const std::string kWallet = "0b6f3a52-1c1e-4d0e-9a5e-7f4c2b9d8e10";

// A file that is missing or cannot be opened gives an empty array, just like an empty file.
// Comparing two reads therefore proves something only once one of them is known to be non-empty.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the folder first, because tests often write a file before any installer has run for that
// wallet. WriteOnly truncates, so nothing of the earlier content remains. A failed assertion
// leaves only this helper, which has to return void for ASSERT_TRUE to compile; the calling test
// carries on.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when the QFile goes out of scope, so the bytes are there for the next
    // reader without an explicit flush.
    file.write(bytes);
}

// The two flags make parse errors throw and let comments in the file pass. A missing file arrives
// here as empty text, which is not JSON, so it ends the test with a parse exception instead of
// yielding a null document.
json ParseFile(const QString& path) {
    return json::parse(ReadBytes(path).toStdString(), nullptr, true, true);
}

// Names the copy in the source tree, as opposed to the one compiled in under ":/config".
// VELKOR_TESTS_DIR must be a string literal, since it is joined with the following literal at
// compile time.
QString RepoResource(const char* name) {
    return QStringLiteral(VELKOR_TESTS_DIR "/../resources/config/") + QLatin1String(name);
}

QString TestData(const char* name) {
    return QStringLiteral(VELKOR_TESTS_DIR "/app/config/data/") + QLatin1String(name);
}

// Backups of `path` made by the installers.
QStringList Backups(const QString& path) {
    const QFileInfo info(path);
    // The pattern wants the full file name in front and ".bak" at the end:
    // config.json.20200101-000000.bak matches, config.json itself does not. The entries are bare
    // names, so callers put the folder in front before reading one.
    return QDir(info.absolutePath()).entryList({info.fileName() + QStringLiteral(".*.bak")}, QDir::Files);
}

}  // namespace

TEST(VelkorConfiguratorTest, FreshWalletGetsTheBuiltInFilesByteForByte) {
    VelkorConfigurator::InstallConfig(kWallet);
    VelkorConfigurator::InstallBlockchainSettings(kWallet);
    VelkorConfigurator::InstallOrderbookSettings(kWallet);

    const QByteArray config = ReadBytes(VelkorConfigurator::GetConfigPath(kWallet));
    const QByteArray settings = ReadBytes(VelkorConfigurator::GetBlockchainSettingsPath(kWallet));
    // Both files must have content before the comparisons below, because two failed reads would
    // also compare equal.
    ASSERT_FALSE(config.isEmpty());
    ASSERT_FALSE(settings.isEmpty());
    EXPECT_EQ(config, ReadBytes(QStringLiteral(":/config/config.json")));
    EXPECT_EQ(settings, ReadBytes(QStringLiteral(":/config/blockchain-settings.json")));
    // Comparing with the source tree as well catches a compiled-in resource that no longer matches
    // the file it was built from.
    EXPECT_EQ(config, ReadBytes(RepoResource("config.json")));
    EXPECT_EQ(settings, ReadBytes(RepoResource("blockchain-settings.json")));
    // Unlike the other two installers, this one writes nothing for a wallet that has no orderbook
    // settings yet.
    EXPECT_FALSE(QFile::exists(VelkorConfigurator::GetOrderbookSettingsPath(kWallet)));
    EXPECT_TRUE(VelkorConfigurator::GetConfigPath(kWallet).endsWith(
        QString::fromStdString("/" + kWallet + "/config.json")));
}

TEST(VelkorConfiguratorTest, BuiltInConfigurationHasTheShippedStructure) {
    VelkorConfigurator::InstallConfig(kWallet);
    VelkorConfigurator::InstallBlockchainSettings(kWallet);
    VelkorConfigurator configurator(kWallet);
    json config;
    json settings;
    ASSERT_TRUE(configurator.GetConfig(config));
    ASSERT_TRUE(configurator.GetBlockchainSettings(settings));

    EXPECT_EQ(VelkorConfigurator::ReadUnsigned(config, "common", "config-version"), 7u);
    // The fallbacks passed here differ from the expected values (1 against 3, "testnet" against
    // "mainnet"), so a reader that missed the key and returned its fallback would fail.
    EXPECT_EQ(VelkorConfigurator::GetLogLevel(config, 1), 3u);
    EXPECT_EQ(VelkorConfigurator::GetNetType(config, "testnet"), "mainnet");
    EXPECT_EQ(VelkorConfigurator::GetDatabaseName(config, ""), "quorvex-mainnet.db");
    EXPECT_EQ(config["testnet"]["database-name"], "quorvex-testnet.db");

    // One row for each server the built-in file is expected to describe. A port of -1 is what
    // QUrl::port() returns when the address spells out no port, while 443 means that it is written
    // in the address.
    struct Entry {
        const char* net;
        const char* server;
        const char* scheme;
        int port;
        bool explorerApi;
    };
    const Entry entries[] = {
        {"mainnet", "bitcoin", "wss", 50004, false},
        {"mainnet", "orvelle", "wss", 50004, false},
        {"mainnet", "ethereum", "https", 443, true},
        {"mainnet", "arbitrum-one", "https", -1, true},
        {"mainnet", "op-mainnet", "https", -1, true},
        {"mainnet", "monero", "https", 18089, false},
        {"testnet", "bitcoin", "wss", 51004, false},
        {"testnet", "orvelle", "wss", 51004, false},
        {"testnet", "ethereum-sepolia", "https", 443, true},
        {"testnet", "arbitrum-sepolia", "https", -1, true},
        {"testnet", "op-sepolia", "https", -1, true},
        {"testnet", "monero", "https", 28089, false},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(std::string(e.net) + "/" + e.server);
        // Each row works on its own copy, because the network is chosen inside the document:
        // GetServerSettings takes no network argument and looks in the section that
        // common/net-type names.
        json doc = config;
        doc["common"]["net-type"] = e.net;
        const auto server = VelkorConfigurator::GetServerSettings(doc, e.server);
        // Has to be an assertion that stops the test: the lines below dereference the optional,
        // and then index the node list.
        ASSERT_TRUE(server.has_value());
        ASSERT_EQ(server->nodes.size(), 1u);
        EXPECT_EQ(server->nodes[0].scheme(), QLatin1String(e.scheme));
        EXPECT_EQ(server->nodes[0].port(), e.port);
        EXPECT_TRUE(server->explorer_url.isValid());
        EXPECT_FALSE(server->tx_path.empty());
        EXPECT_EQ(server->explorer_api_url.isValid(), e.explorerApi);
        // Keys are the user's to fill in; none ships.
        EXPECT_TRUE(server->api_key.empty());
        // Where an explorer API exists the "api-key" entry is present but empty, so a user finds
        // the place to fill in; elsewhere the entry is absent. The empty api_key checked above
        // cannot tell these two cases apart.
        EXPECT_EQ(doc[e.net]["servers"][e.server]["block-explorer"].contains("api-key"), e.explorerApi);
        const auto bootstrap = VelkorConfigurator::GetBootstrapNodes(doc, std::nullopt);
        ASSERT_TRUE(bootstrap.has_value());
        ASSERT_EQ(bootstrap->size(), 4u);
        for (const auto& node : *bootstrap) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(node.rfind("enr:", 0), 0u);
        }
    }
    // Compares the last four characters of the address, which must therefore be at least four
    // long; for a shorter one the subtraction would wrap and substr would throw.
    EXPECT_EQ(config["mainnet"]["servers"]["arbitrum-one"]["nodes"][0].get<std::string>().substr(
                  config["mainnet"]["servers"]["arbitrum-one"]["nodes"][0].get<std::string>().size() - 4),
              "/rpc");
    const auto mainPorts = VelkorConfigurator::GetServerSettings(config, "monero")->rpc_ports;
    // The outer parentheses are needed: without them the preprocessor would split the map at its
    // commas and hand EXPECT_EQ too many arguments.
    EXPECT_EQ(mainPorts, (std::map<std::string, uint16_t>{{"main", 18088}, {"swaps", 18089}}));
    // Changes the shared document in place, so from here on the network readers see the test
    // network. The checks that need the main network have to stay above.
    config["common"]["net-type"] = "testnet";
    const auto testPorts = VelkorConfigurator::GetServerSettings(config, "monero")->rpc_ports;
    EXPECT_EQ(testPorts, (std::map<std::string, uint16_t>{{"main", 28088}, {"swaps", 28089}}));

    EXPECT_EQ(VelkorConfigurator::ReadUnsigned(settings, "common", "version"), 2u);
    // The expected count applies to all four steps (deploy, fund, redeem, refund). The name tells
    // where the numbers came from: the coin's own entry, or "Default" when the model has none for
    // it, as in the USDT row with its count of 1.
    struct Counts {
        const char* model;
        const char* coin;
        const char* name;
        int count;
    };
    const Counts counts[] = {
        {"low", "BTC", "BTC", 3},        {"low", "ORV", "ORV", 3},
        {"low", "XMR", "XMR", 10},       {"low", "ETH", "ETH", 7},
        {"low", "ERC20", "ERC20", 7},    {"low", "USDT", "Default", 1},
        {"ultra-low", "BTC", "BTC", 6},  {"ultra-low", "XMR", "XMR", 12},
        {"ultra-low", "ETH", "ETH", 12}, {"ultra-low", "ERC20", "ERC20", 12},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(std::string(c.model) + "/" + c.coin);
        json doc = settings;
        // The model is picked by this value inside the document, not by an argument, so each row
        // edits its own copy.
        doc["transaction-confirmations"]["rick-model"] = c.model;
        const auto found = VelkorConfigurator::GetConfirmations(doc, c.coin, "");
        EXPECT_EQ(found.name.toStdString(), c.name);
        for (int value : {found.deploy, found.fund, found.redeem, found.refund}) {
            EXPECT_EQ(value, c.count);
        }
    }
}

TEST(VelkorConfiguratorTest, OlderConfigVersionIsReplacedKeepingABackupAndTheNetwork) {
    VelkorConfigurator::InstallConfig(kWallet);  // makes the resources readable below
    const json builtIn = ParseFile(QStringLiteral(":/config/config.json"));
    // The flag says whether the installer should swap the file for the built-in one; where it is
    // false the file must stay the same to the byte.
    struct Case {
        const char* wallet;
        json common;
        bool replaced;
    };
    // Only a numeric version below the built-in 7 causes a replacement. Version 6 is replaced, 7
    // and 8 stay, and so do a file without a version and one whose version is the text "6", since
    // neither gives a number to compare.
    const Case cases[] = {
        {"11111111-0000-0000-0000-000000000006", {{"config-version", 6}, {"net-type", "testnet"}}, true},
        {"11111111-0000-0000-0000-000000000007", {{"config-version", 7}, {"net-type", "testnet"}}, false},
        {"11111111-0000-0000-0000-000000000008", {{"config-version", 8}, {"net-type", "testnet"}}, false},
        {"11111111-0000-0000-0000-00000000000a", {{"net-type", "testnet"}}, false},
        {"11111111-0000-0000-0000-00000000000b", {{"config-version", "6"}, {"net-type", "testnet"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wallet);
        const QString path = VelkorConfigurator::GetConfigPath(c.wallet);
        // The document carries a network type and a database name for that network, so it counts
        // as usable and the version alone decides. Without the database name the installer would
        // treat it as damaged and replace it whatever its version.
        json mine = {{"common", c.common},
                     {"testnet",
                      {{"database-name", "quorvex-testnet.db"},
                       {"servers", {{"bitcoin", {{"nodes", {"ws://127.0.0.1:1"}}}}}}}}};
        // The exact bytes are kept because the checks below must notice a mere rewrite too: the
        // same JSON written with another indentation would no longer be equal.
        const QByteArray before = QByteArray::fromStdString(mine.dump(2));
        WriteBytes(path, before);

        VelkorConfigurator::InstallConfig(c.wallet);

        if (c.replaced) {
            // The built-in copy for the wallet's own network; the user's file, with its own server
            // entries, stays beside it.
            json expected = builtIn;
            // The single difference from the built-in file, which names "mainnet". Losing it would
            // move a test-network wallet to the main network.
            expected["common"]["net-type"] = "testnet";
            EXPECT_EQ(ParseFile(path), expected);
            const QStringList backups = Backups(path);
            // Stops the test if there is no backup, since the next line reads the first entry.
            ASSERT_EQ(backups.size(), 1);
            EXPECT_EQ(ReadBytes(QFileInfo(path).absolutePath() + "/" + backups[0]), before);
        } else {
            EXPECT_EQ(ReadBytes(path), before);
            EXPECT_TRUE(Backups(path).isEmpty());
        }
    }
}

// Configurations that parse but cannot open a wallet are repaired like unparsable ones, and the
// wallet keeps its network: from the damaged file, a backup of it, or its only database.
TEST(VelkorConfiguratorTest, DamagedConfigurationsAreRepairedKeepingTheWalletsNetwork) {
    struct Case {
        const char* wallet;
        const char* content;
        const char* olderBackup;  // a backup of an earlier damage, or null
        const char* database;     // a database file in the wallet's folder, or null
        const char* network;      // the network after the repair
    };
    // The rows walk down the sources for the network type in order: the damaged file itself, then
    // a backup, then the name of the only database, and last the built-in "mainnet". A name with
    // no section, like "moonnet", or a value that is not text, like 3, counts as not naming one.
    const Case cases[] = {
        // The network type is there, the database name is not.
        {"44444444-0000-0000-0000-000000000001", R"({"common": {"config-version": 7, "net-type": "testnet"}})",
         nullptr, nullptr, "testnet"},
        // No network type: the newest backup that names one decides.
        {"44444444-0000-0000-0000-000000000002", R"({"common": {"config-version": 7}})",
         R"({"common": {"net-type": "testnet"}})", nullptr, "testnet"},
        // Nothing names it: the wallet's only database does.
        {"44444444-0000-0000-0000-000000000003", "{}", nullptr, "quorvex-testnet.db", "testnet"},
        {"44444444-0000-0000-0000-000000000004", R"({"common": )", nullptr, "quorvex-testnet.db", "testnet"},
        {"44444444-0000-0000-0000-000000000005", R"({"common": {"net-type": "moonnet"}})", nullptr,
         "quorvex-mainnet.db", "mainnet"},
        // Nothing tells at all: the built-in choice.
        {"44444444-0000-0000-0000-000000000006", R"({"common": {"net-type": 3}})", nullptr, nullptr, "mainnet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wallet);
        const QString path = VelkorConfigurator::GetConfigPath(c.wallet);
        const QString folder = VelkorConfigurator::GetWalletFolderPath(c.wallet);
        WriteBytes(path, c.content);
        if (c.olderBackup) {
            // The name follows the installers' pattern with an old date, so it counts as a backup
            // and is older than the one made during the repair. That newer backup holds the
            // damaged file and names no network, so the search has to go on to this one.
            WriteBytes(path + ".20200101-000000.bak", c.olderBackup);
        }
        if (c.database) {
            // Two bytes of dummy content are enough, because the network is told from the file
            // name.
            WriteBytes(folder + "/" + c.database, "db");
        }

        VelkorConfigurator::InstallConfig(c.wallet);

        VelkorConfigurator::ClearCache(c.wallet);
        VelkorConfigurator configurator(c.wallet);
        json doc;
        ASSERT_TRUE(configurator.GetConfig(doc));
        EXPECT_EQ(VelkorConfigurator::GetNetType(doc, std::nullopt), c.network);
        // No fallback is passed, so a value here proves that the repaired file has a database name
        // for the chosen network.
        EXPECT_TRUE(VelkorConfigurator::GetDatabaseName(doc, std::nullopt).has_value());
        const QStringList backups = Backups(path);
        // The repair adds exactly one backup and keeps an existing one: two where the row brought
        // its own, otherwise one.
        ASSERT_EQ(backups.size(), c.olderBackup ? 2 : 1);
        bool kept = false;
        for (const QString& backup : backups) {
            // Looks through all the backups instead of picking one by position, so the check does
            // not depend on how the directory listing is sorted.
            kept = kept || ReadBytes(folder + "/" + backup) == QByteArray(c.content);
        }
        EXPECT_TRUE(kept);

        // Repaired once: the next unlock leaves it alone.
        const QByteArray repaired = ReadBytes(path);
        VelkorConfigurator::InstallConfig(c.wallet);
        EXPECT_EQ(ReadBytes(path), repaired);
    }
}

TEST(VelkorConfiguratorTest, BlockchainSettingsMergeKeepsUserValuesAndAddsBuiltInKeys) {
    const QString path = VelkorConfigurator::GetBlockchainSettingsPath(kWallet);
    // Each entry stands for one merge case: BTC is partly filled in, XMR is null, LOCAL is unknown
    // to the built-in file, and ETH and the "ultra-low" model are left out.
    const json mine = json::parse(R"({
        "common": {"version": 1},
        "transaction-confirmations": {
            "rick-model": "low",
            "models": {
                "low": {
                    "BTC": {"fund-confirmations-min": 2},
                    "XMR": null,
                    "LOCAL": {"fund-confirmations-min": 42}
                }
            }
        }
    })");
    WriteBytes(path, QByteArray::fromStdString(mine.dump()));

    VelkorConfigurator::InstallBlockchainSettings(kWallet);

    const json merged = ParseFile(path);
    // Pins the written form: parsing the file and dumping it with an indentation of 4 must give
    // the same bytes. User comments and formatting therefore do not survive an upgrade.
    EXPECT_EQ(ReadBytes(path), QByteArray::fromStdString(merged.dump(4)));
    // The version is the exception to the rule that user values win: the user's 1 becomes the
    // built-in 2, otherwise the merge would run again at each unlock.
    EXPECT_EQ(merged["common"]["version"], 2);
    // The document is const, so indexing a key that is absent is undefined behaviour instead of an
    // insertion. Keys that may be missing have to be tested with contains().
    const json& low = merged["transaction-confirmations"]["models"]["low"];
    EXPECT_EQ(low["BTC"]["fund-confirmations-min"], 2);
    EXPECT_EQ(low["BTC"]["redeem-confirmations-min"], 3);  // filled from the built-in entry
    EXPECT_EQ(low["LOCAL"]["fund-confirmations-min"], 42);
    // A null in the user's file removes the built-in entry, as in a JSON merge patch, and the null
    // itself is not written either.
    EXPECT_FALSE(low.contains("XMR"));
    EXPECT_EQ(low["ETH"]["tokens"]["ERC20"]["fund-confirmations-min"], 7);
    EXPECT_TRUE(merged["transaction-confirmations"]["models"].contains("ultra-low"));

    // Now current: a second unlock leaves the file alone, as does a newer one.
    const QByteArray upgraded = ReadBytes(path);
    VelkorConfigurator::ClearCache(kWallet);
    VelkorConfigurator::InstallBlockchainSettings(kWallet);
    EXPECT_EQ(ReadBytes(path), upgraded);

    const std::string other = "22222222-0000-0000-0000-000000000000";
    const QString otherPath = VelkorConfigurator::GetBlockchainSettingsPath(other);
    // Version 3 is above the built-in 2, so the empty section stays empty; no built-in keys are
    // filled in even though all of them are absent.
    const QByteArray newer = R"({"common": {"version": 3}, "transaction-confirmations": {}})";
    WriteBytes(otherPath, newer);
    VelkorConfigurator::InstallBlockchainSettings(other);
    EXPECT_EQ(ReadBytes(otherPath), newer);
}

// A missing version means something different here than in config.json: these settings are then
// treated as old and merged, while a config.json without a version is left untouched.
TEST(VelkorConfiguratorTest, BlockchainSettingsWithoutVersionAreMergedAndStamped) {
    const QString path = VelkorConfigurator::GetBlockchainSettingsPath(kWallet);
    WriteBytes(path, R"({"transaction-confirmations": {"rick-model": "ultra-low"}})");

    VelkorConfigurator::InstallBlockchainSettings(kWallet);

    const json merged = ParseFile(path);
    EXPECT_EQ(merged["common"]["version"], 2);
    EXPECT_EQ(merged["transaction-confirmations"]["rick-model"], "ultra-low");
    // The user's file holds only the model name, so the 12 comes from the built-in "ultra-low"
    // entry; the "low" model would give 10.
    EXPECT_EQ(VelkorConfigurator::GetConfirmations(merged, "XMR", "").fund, 12);
}

TEST(VelkorConfiguratorTest, BlockchainSettingsOfAnUnexpectedShapeAreLeftAlone) {
    // "common" that is not an object cannot carry the new version; the unlock must go on.
    const QString path = VelkorConfigurator::GetBlockchainSettingsPath(kWallet);
    const QByteArray odd = R"({"common": 5, "transaction-confirmations": {"rick-model": "low"}})";
    WriteBytes(path, odd);
    EXPECT_NO_THROW(VelkorConfigurator::InstallBlockchainSettings(kWallet));
    EXPECT_EQ(ReadBytes(path), odd);
    // No write was made, so no backup may appear either. This relies on the shared wallet having
    // no settings backup when the test starts.
    EXPECT_TRUE(Backups(path).isEmpty());
}

TEST(VelkorConfiguratorTest, ThreadsLoadingAtOnceGetTheSameDocument) {
    VelkorConfigurator::InstallConfig(kWallet);
    std::vector<json> docs(8);
    // Uses char and not bool, because std::vector<bool> packs neighbouring flags into one byte and
    // threads writing different elements would then race. Both vectors get their full size before
    // the first thread starts, so no element moves while threads write.
    std::vector<char> loaded(docs.size(), 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < docs.size(); ++i) {
        // The index is captured by value because the loop goes on changing it; the vectors are
        // captured by reference and outlive the threads, which are joined below. Each thread
        // writes only its own element, so the test needs no lock.
        threads.emplace_back([&, i] { loaded[i] = VelkorConfigurator(kWallet).GetConfig(docs[i]); });
    }
    for (auto& thread : threads) {
        // Results may be read only after this, and destroying a thread that was not joined would
        // terminate the program.
        thread.join();
    }
    for (size_t i = 0; i < docs.size(); ++i) {
        EXPECT_TRUE(loaded[i]);
        EXPECT_EQ(docs[i], docs[0]);
    }
    EXPECT_EQ(VelkorConfigurator::GetNetType(docs[0], std::nullopt), "mainnet");
}

TEST(VelkorConfiguratorTest, UnparsableFilesAreBackedUpAndReplacedByTheBuiltInCopy) {
    // The same content is written to both files, so each row checks both installers. Text that
    // parses but is not an object, such as an array or null, counts as broken too.
    struct Case {
        const char* wallet;
        const char* content;
    };
    const Case cases[] = {
        {"33333333-0000-0000-0000-000000000001", "{\"common\": {\"config-version\": 7,"},  // cut short
        {"33333333-0000-0000-0000-000000000002", ""},                                      // emptied
        {"33333333-0000-0000-0000-000000000003", "[1, 2, 3]"},                             // no object
        {"33333333-0000-0000-0000-000000000004", "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wallet);
        const QString config = VelkorConfigurator::GetConfigPath(c.wallet);
        const QString settings = VelkorConfigurator::GetBlockchainSettingsPath(c.wallet);
        WriteBytes(config, c.content);
        WriteBytes(settings, c.content);

        VelkorConfigurator::InstallConfig(c.wallet);
        VelkorConfigurator::InstallBlockchainSettings(c.wallet);

        // The bytes can be compared here because none of these contents names a network; when one
        // is carried over, the copy differs from the resource and has to be compared as a
        // document.
        EXPECT_EQ(ReadBytes(config), ReadBytes(QStringLiteral(":/config/config.json")));
        EXPECT_EQ(ReadBytes(settings), ReadBytes(QStringLiteral(":/config/blockchain-settings.json")));
        for (const QString& path : {config, settings}) {
            const QStringList backups = Backups(path);
            ASSERT_EQ(backups.size(), 1);
            EXPECT_EQ(ReadBytes(QFileInfo(path).absolutePath() + "/" + backups[0]), QByteArray(c.content));
        }

        // The unlock sequence clears the caches after installing; the wallet then loads.
        VelkorConfigurator::ClearCache(c.wallet);
        VelkorConfigurator configurator(c.wallet);
        json doc;
        EXPECT_TRUE(configurator.GetConfig(doc));
        // The fallback "testnet" would show up if the reinstalled file had no network type, since
        // the built-in one says "mainnet".
        EXPECT_EQ(VelkorConfigurator::GetNetType(doc, "testnet"), "mainnet");
        ASSERT_TRUE(configurator.GetBlockchainSettings(doc));
        EXPECT_EQ(VelkorConfigurator::GetConfirmations(doc, "BTC", "").fund, 3);
    }

    // A second corruption within the same second keeps both backups.
    const std::string wallet = cases[0].wallet;
    WriteBytes(VelkorConfigurator::GetConfigPath(wallet), "garbage");
    VelkorConfigurator::ClearCache(wallet);
    VelkorConfigurator::InstallConfig(wallet);
    // The first backup came from the loop above. If the second one reused its name, one of the two
    // damaged files would be lost and the count would stay at 1.
    EXPECT_EQ(Backups(VelkorConfigurator::GetConfigPath(wallet)).size(), 2);
}

// These files do not parse, so the network type has to be found in the raw text. The first row has
// a space before the colon, which the search must tolerate. "othernet" is found but has no section
// in the built-in file, so "mainnet" stays, as it does for "garbage".
TEST(VelkorConfiguratorTest, ACorruptConfigurationReplacedByTheBuiltInCopyKeepsTheNetworkTypeItNamed) {
    struct Case {
        const char* wallet;
        const char* content;
        const char* net_type;
    };
    const Case cases[] = {
        // A test-network wallet whose file was cut short must stay on the test network.
        {"33333333-0000-0000-0000-000000000011", "{\"common\": {\"net-type\" : \"testnet\", \"config", "testnet"},
        {"33333333-0000-0000-0000-000000000012", "{\"common\": {\"net-type\": \"mainnet\",", "mainnet"},
        // A name the built-in copy has no section for is not taken over.
        {"33333333-0000-0000-0000-000000000013", "{\"common\": {\"net-type\": \"othernet\",", "mainnet"},
        {"33333333-0000-0000-0000-000000000014", "garbage", "mainnet"},
    };
    json builtIn = ParseFile(QStringLiteral(":/config/config.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wallet);
        const QString path = VelkorConfigurator::GetConfigPath(c.wallet);
        WriteBytes(path, c.content);
        VelkorConfigurator::InstallConfig(c.wallet);
        ASSERT_EQ(Backups(path).size(), 1);

        VelkorConfigurator::ClearCache(c.wallet);
        json doc;
        ASSERT_TRUE(VelkorConfigurator(c.wallet).GetConfig(doc));
        EXPECT_EQ(VelkorConfigurator::GetNetType(doc, std::nullopt), c.net_type);
        // Everything else is the built-in copy.
        json expected = builtIn;
        // Only this value may differ from the built-in document; comparing whole documents shows
        // that nothing else of the damaged text got through.
        expected["common"]["net-type"] = c.net_type;
        EXPECT_EQ(doc, expected);
    }
}

TEST(VelkorConfiguratorTest, LoadsCommentsAppliesOverrideAndCachesFailures) {
    const QString path = VelkorConfigurator::GetConfigPath(kWallet);
    WriteBytes(path, ReadBytes(TestData("local-config.json")));

    json doc;
    ASSERT_TRUE(VelkorConfigurator(kWallet).GetConfig(doc));
    EXPECT_EQ(VelkorConfigurator::GetNetType(doc, std::nullopt), "testnet");

    // An override is merged over the file's document.
    const json override = {{"common", {{"log-level", 6}}}};
    // A second wallet is used because the document of the first is already cached, and this check
    // should start from a load of its own.
    const std::string other = "44444444-0000-0000-0000-000000000000";
    WriteBytes(VelkorConfigurator::GetConfigPath(other), ReadBytes(TestData("local-config.json")));
    VelkorConfigurator withOverride(other, &override);
    ASSERT_TRUE(withOverride.GetConfig(doc));
    // The file itself says 4, so 6 can come only from the override. The network type sits in the
    // same "common" object and still reads "testnet", which shows that the merge goes key by key
    // and does not replace the whole object.
    EXPECT_EQ(VelkorConfigurator::GetLogLevel(doc, 3), 6u);
    EXPECT_EQ(VelkorConfigurator::GetNetType(doc, std::nullopt), "testnet");

    // A failed load is remembered until the cache is cleared.
    const std::string missing = "55555555-0000-0000-0000-000000000000";
    EXPECT_FALSE(VelkorConfigurator(missing).GetConfig(doc));
    WriteBytes(VelkorConfigurator::GetConfigPath(missing), R"({"common": {"net-type": "testnet"}})");
    // The file exists by now, yet the remembered failure still answers. A failed call also resets
    // the output to null, so the document from the earlier load cannot be mistaken for a result.
    EXPECT_FALSE(VelkorConfigurator(missing).GetConfig(doc));
    EXPECT_TRUE(doc.is_null());
    VelkorConfigurator::ClearCache(missing);
    EXPECT_TRUE(VelkorConfigurator(missing).GetConfig(doc));

    // A good load is served from the cache even when the file changes meanwhile.
    WriteBytes(path, "{}");
    // Had the file been read again, the result would be an empty object without a network type.
    ASSERT_TRUE(VelkorConfigurator(kWallet).GetConfig(doc));
    EXPECT_EQ(VelkorConfigurator::GetNetType(doc, std::nullopt), "testnet");

    // Preload after clearing reads both files again and serves them from then on.
    WriteBytes(VelkorConfigurator::GetBlockchainSettingsPath(kWallet), R"({"common": {"version": 9}})");
    VelkorConfigurator::ClearCache(kWallet);
    VelkorConfigurator::Preload(kWallet);
    // Overwriting both files after Preload shows who read them: if the loads below still had to go
    // to disk, they would meet text that does not parse and fail.
    WriteBytes(path, "not json");
    WriteBytes(VelkorConfigurator::GetBlockchainSettingsPath(kWallet), "not json");
    ASSERT_TRUE(VelkorConfigurator(kWallet).GetConfig(doc));
    // Loading does not repair: "{}" is a valid document to GetConfig, though InstallConfig would
    // replace it for lack of a network type and database name.
    EXPECT_EQ(doc, json::object());
    ASSERT_TRUE(VelkorConfigurator(kWallet).GetBlockchainSettings(doc));
    EXPECT_EQ(VelkorConfigurator::ReadUnsigned(doc, "common", "version"), 9u);
}

TEST(VelkorConfiguratorTest, WalletIdsThatAreNotOneFolderNameAreRefused) {
    // Joined to a base path, none of these stays a single folder below it: ".." climbs out, "a/b"
    // nests, the empty id is the base folder itself, and "c:\\x" is a drive path on Windows.
    // Installers return without writing, and loads fail.
    for (const std::string id : {"../outside", "a/b", "..", "", "c:\\x"}) {
        SCOPED_TRACE(id);
        VelkorConfigurator::InstallConfig(id);
        VelkorConfigurator::InstallBlockchainSettings(id);
        EXPECT_FALSE(QFile::exists(VelkorConfigurator::GetConfigPath(id)));
        json doc;
        EXPECT_FALSE(VelkorConfigurator(id).GetConfig(doc));
    }
}

TEST(VelkorConfiguratorTest, ReadersConvertPathsAndFallBack) {
    // Parsed directly, with no wallet, installer or cache involved: the readers are static
    // functions of the document they are given.
    const json config = ParseFile(TestData("local-config.json"));

    EXPECT_EQ(VelkorConfigurator::GetLogLevel(config, 3), 4u);
    EXPECT_EQ(VelkorConfigurator::GetDatabaseName(config, ""), "local-testnet.db");

    const auto bitcoin = VelkorConfigurator::GetServerSettings(config, "bitcoin");
    ASSERT_TRUE(bitcoin.has_value());
    ASSERT_EQ(bitcoin->nodes.size(), 2u);
    EXPECT_EQ(bitcoin->nodes[1], QUrl("ws://127.0.0.1:51002"));
    EXPECT_EQ(bitcoin->explorer_url, QUrl("http://127.0.0.1:8080"));
    EXPECT_EQ(bitcoin->tx_path, "/tx/");
    EXPECT_TRUE(bitcoin->explorer_api_url.isEmpty());
    EXPECT_TRUE(bitcoin->rpc_ports.empty());

    const auto ethereum = VelkorConfigurator::GetServerSettings(config, "ethereum-sepolia");
    EXPECT_EQ(ethereum->explorer_api_url, QUrl("http://127.0.0.1:8082/api"));
    EXPECT_EQ(ethereum->api_key, "LOCALTESTKEY");

    // A number that is no port (65541 here) is left out, where its low 16 bits would name another
    // port; a number among the node texts empties the whole list.
    const auto monero = VelkorConfigurator::GetServerSettings(config, "monero");
    // Cut to 16 bits, 65541 would become 65541 - 65536 = 5, a valid but wrong port. The bad entry
    // is dropped alone, and the other one stays.
    EXPECT_EQ(monero->rpc_ports, (std::map<std::string, uint16_t>{{"main", 28088}}));
    EXPECT_TRUE(VelkorConfigurator::GetServerSettings(config, "orvelle")->nodes.empty());

    const auto absent = VelkorConfigurator::GetServerSettings(config, "no-such-server");
    // A server that is not configured gives a record with empty members, not an empty optional, so
    // callers have to look at the members as well.
    ASSERT_TRUE(absent.has_value());
    EXPECT_TRUE(absent->nodes.empty() && absent->tx_path.empty() && absent->explorer_url.isEmpty());

    // The fee floor of a BTC-like server: a number not below zero, else none.
    EXPECT_FALSE(bitcoin->min_fee_rate.has_value());
    // Fractions are cut off, so 1500.7 gives 1500, and 0 is a valid floor distinct from none. Text
    // and booleans are not converted.
    for (const auto& [floor, expected] : std::vector<std::pair<json, std::optional<uint64_t>>>{
             {2000, 2000}, {1500.7, 1500}, {0, 0}, {-1, std::nullopt}, {"1000", std::nullopt}, {true, std::nullopt}}) {
        json withFloor = config;
        withFloor["testnet"]["servers"]["bitcoin"]["min-fee-rate"] = floor;
        EXPECT_EQ(VelkorConfigurator::GetServerSettings(withFloor, "bitcoin")->min_fee_rate, expected) << floor.dump();
    }

    EXPECT_EQ(VelkorConfigurator::GetBootstrapNodes(config, std::nullopt),
              (std::vector<std::string>{"enr:-local-a", "enr:-local-b"}));

    // Without a network type: fallbacks, and no server settings at all.
    const std::vector<std::string> fallbackNodes = {"enr:-fallback"};
    // Each document fails to name a network in its own way: empty, null, an array, a number as
    // network type, and "common" being text. The text "4" also shows that a log level is not read
    // from a string.
    for (const json& bare :
         {json::object(), json(nullptr), json::array({1}),
          json{{"common", {{"net-type", 5}, {"log-level", "4"}}}}, json{{"common", "mainnet"}}}) {
        SCOPED_TRACE(bare.dump());
        EXPECT_EQ(VelkorConfigurator::GetNetType(bare, "testnet"), "testnet");
        EXPECT_EQ(VelkorConfigurator::GetLogLevel(bare, 3), 3u);
        // An empty optional is reserved for this case, where no network is named at all. A named
        // but unknown network gives an empty record instead, as checked further down.
        EXPECT_FALSE(VelkorConfigurator::GetServerSettings(bare, "bitcoin").has_value());
        EXPECT_EQ(VelkorConfigurator::GetDatabaseName(bare, "x.db"), "x.db");
        EXPECT_EQ(VelkorConfigurator::GetBootstrapNodes(bare, fallbackNodes), fallbackNodes);
    }

    // A network type that names no section: a record with nothing in it.
    const json unknownNet = {{"common", {{"net-type", "regtest"}}}};
    const auto empty = VelkorConfigurator::GetServerSettings(unknownNet, "bitcoin");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->nodes.empty());

    // Numbers are converted, other types are refused. 4.9 loses its fraction and becomes 4, and
    // the largest 64-bit value survives whole. -1 is not refused but wraps to
    // 18446744073709551615, so a caller that needs a range has to check it itself.
    struct Number {
        json value;
        std::optional<uint64_t> expected;
    };
    const Number numbers[] = {
        {4, 4u},
        {4.9, 4u},
        {json(uint64_t(18446744073709551615ull)), 18446744073709551615ull},
        {-1, 18446744073709551615ull},
        {true, std::nullopt},
        {"4", std::nullopt},
        {nullptr, std::nullopt},
        {json::array({4}), std::nullopt},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.value.dump());
        EXPECT_EQ(VelkorConfigurator::ReadUnsigned(json{{"s", {{"k", n.value}}}}, "s", "k"), n.expected);
    }
}

TEST(VelkorConfiguratorTest, ConfirmationsAreClampedAndFallBackToDefault) {
    // Wraps a table of models in a full settings document and selects model "m", so a row spells
    // out only the part it is about.
    const auto settings = [](json models, const char* model = "m") {
        return json{{"transaction-confirmations", {{"rick-model", model}, {"models", std::move(models)}}}};
    };
    struct Case {
        const char* label;
        json doc;
        const char* coin;
        const char* token;
        const char* name;
        int deploy, fund, redeem, refund;
    };
    // Counts are held between 1 and 100 and lose their fraction: 0 and -5 become 1, 250 becomes
    // 100, and 4.7 becomes 4.
    const json counts = {{"deploy-confirmations-min", 0},
                         {"fund-confirmations-min", 250},
                         {"redeem-confirmations-min", -5},
                         {"refund-confirmations-min", 4.7}};
    // The rows follow the search: first the coin's own entry in the model, then a "tokens" entry
    // matching the coin or the token, then the model's "Default", and finally a "Default" of ones.
    // JSON objects are sorted by key, so "ARB" is searched before "ETH" although written after it,
    // and X gets 4. The value 1 << 40 has only zeros in its low 32 bits; narrowing it before
    // clamping would give 1 instead of 100.
    const Case cases[] = {
        {"clamped", settings({{"m", {{"BTC", counts}}}}), "BTC", "", "BTC", 1, 100, 1, 4},
        {"booleans and huge unsigned",
         settings(
             {{"m",
               {{"BTC",
                 {{"deploy-confirmations-min", true}, {"fund-confirmations-min", uint64_t(1) << 40}}}}}}),
         "BTC", "", "BTC", 1, 100, 1, 1},
        {"only fund", settings({{"m", {{"ORV", {{"fund-confirmations-min", 6}}}}}}), "ORV", "", "ORV", 1, 6,
         1, 1},
        {"model missing", settings({{"other", {{"BTC", counts}}}}), "BTC", "", "Default", 1, 1, 1, 1},
        {"coin missing, model default",
         settings({{"m", {{"Default", {{"fund-confirmations-min", 2}}}, {"BTC", counts}}}}), "USDT", "",
         "Default", 1, 2, 1, 1},
        {"coin and model default missing", settings({{"m", {{"BTC", counts}}}}), "XMR", "", "Default", 1, 1,
         1, 1},
        {"no section", json{{"common", {{"version", 2}}}}, "BTC", "", "Default", 1, 1, 1, 1},
        {"not an object", json::array(), "BTC", "", "Default", 1, 1, 1, 1},
        {"no model name", json{{"transaction-confirmations", {{"models", {}}}}}, "BTC", "", "Default", 1, 1,
         1, 1},
        {"nested token",
         settings({{"m", {{"ETH", {{"tokens", {{"ERC20", {{"fund-confirmations-min", 9}}}}}}}}}}), "ERC20",
         "", "ERC20", 1, 9, 1, 1},
        {"token key matches a member",
         settings({{"m", {{"ETH", {{"tokens", {{"USDT", {{"fund-confirmations-min", 8}}}}}}}}}}), "DAI",
         "USDT", "USDT", 1, 8, 1, 1},
        {"first in key order wins",
         settings({{"m",
                    {{"ETH", {{"tokens", {{"X", {{"fund-confirmations-min", 5}}}}}}},
                     {"ARB", {{"tokens", {{"X", {{"fund-confirmations-min", 4}}}}}}}}}}),
         "X", "", "X", 1, 4, 1, 1},
        {"entry not an object", settings({{"m", {{"BTC", 7}}}}), "BTC", "", "BTC", 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto found = VelkorConfigurator::GetConfirmations(c.doc, c.coin, c.token);
        EXPECT_EQ(found.name.toStdString(), c.name);
        EXPECT_EQ(found.deploy, c.deploy);
        EXPECT_EQ(found.fund, c.fund);
        EXPECT_EQ(found.redeem, c.redeem);
        EXPECT_EQ(found.refund, c.refund);
    }

    // Malformed documents surface the JSON library's errors to the caller.
    EXPECT_THROW(VelkorConfigurator::GetConfirmations(
                     json{{"transaction-confirmations", {{"rick-model", 1}, {"models", {}}}}}, "BTC", ""),
                 json::type_error);
    EXPECT_THROW(VelkorConfigurator::GetConfirmations(
                     settings({{"m", {{"BTC", {{"fund-confirmations-min", "3"}}}}}}), "BTC", ""),
                 json::type_error);
    EXPECT_THROW(
        VelkorConfigurator::GetConfirmations(settings({{"m", {{"ETH", {{"tokens", "ERC20"}}}}}}), "X", ""),
        json::invalid_iterator);
    // To the JSON library null has no elements, while a text counts as one element without a key.
    // So null "tokens" act like an empty table and lead to "Default", and the text above throws.
    EXPECT_EQ(
        VelkorConfigurator::GetConfirmations(settings({{"m", {{"ETH", {{"tokens", nullptr}}}}}}), "X", "")
            .name,
        "Default");
}

TEST(SwapTimings, DefaultsAreTheProtocolValuesAndTheBuiltInFileRepeatsThem) {
    // An empty document has no timings section, so each member shows its default. Changing a
    // default means changing this list and the built-in settings file together with the code.
    const SwapTimings defaults = VelkorConfigurator::GetSwapTimings(json::object());
    EXPECT_EQ(defaults.start_timeout_ms, 86400000);
    EXPECT_EQ(defaults.fund_timeout_ms, 10800000);
    EXPECT_EQ(defaults.resend_interval_ms, 30000);
    EXPECT_EQ(defaults.message_lifetime_ms, 86400000);
    EXPECT_EQ(defaults.utc_check_timeout_ms, 18000000);
    EXPECT_EQ(defaults.utc_max_difference_ms, 300000);
    EXPECT_EQ(defaults.locktime_tolerance, 300u);
    EXPECT_EQ(defaults.btc_btc_locktime_1, 43200u);
    EXPECT_EQ(defaults.btc_btc_locktime_2, 10800u);
    EXPECT_EQ(defaults.btc_btc_funding_margin, 21600u);
    EXPECT_EQ(defaults.btc_btc_max_fee_percent, 5u);
    EXPECT_EQ(defaults.btc_btc_fee_bump_after, 1200u);
    EXPECT_EQ(defaults.btc_eth_locktime_1, 32400u);
    EXPECT_EQ(defaults.eth_eth_fund_timeout, 10800u);
    EXPECT_EQ(defaults.xmr_btc_lock_units, 42u);
    EXPECT_EQ(defaults.xmr_eth_window_1, 14400u);
    EXPECT_EQ(defaults.xmr_eth_window_2, 10800u);
    EXPECT_EQ(defaults.xmr_eth_refund_margin, 3600u);

    const json builtIn = ParseFile(RepoResource("blockchain-settings.json"));
    // Needed for the comparison below to mean anything: without the section, GetSwapTimings would
    // return the defaults and the two would be equal anyway.
    ASSERT_TRUE(builtIn.contains("swap-timings"));
    EXPECT_TRUE(VelkorConfigurator::GetSwapTimings(builtIn) == defaults);
}

TEST(SwapTimings, ShortTestValuesAreReadAndInvalidOnesKeepTheDefault) {
    // Valid and invalid values are mixed within the same objects, because each key is judged
    // alone: in "xmr-eth", window-1 becomes 30 while the 0 for window-2 leaves 10800 in place.
    // 4294967296 is 2^32, which would turn into 0 if cut to 32 bits. Fractions such as 1.5 and
    // 45.5 are refused here, not rounded down as in ReadUnsigned.
    const json settings = json::parse(R"({"swap-timings": {
        "start-timeout-ms": 60000, "fund-timeout-ms": 0, "locktime-tolerance": "30",
        "resend-interval-ms": 200, "message-lifetime-ms": -1, "utc-max-difference-ms": 1.5,
        "btc-btc": {"locktime-1": 120, "locktime-2": 60, "funding-margin": -5, "max-fee-percent": 100,
                    "fee-bump-after": 30},
        "btc-eth": {"locktime-1": 4294967296, "locktime-2": 45.5},
        "eth-eth": {"fund-timeout": 90},
        "xmr-btc": {"lock-units": 65536},
        "xmr-eth": {"window-1": 30, "window-2": 0, "refund-margin": 20}}})");
    const SwapTimings t = VelkorConfigurator::GetSwapTimings(settings);
    EXPECT_EQ(t.start_timeout_ms, 60000);
    EXPECT_EQ(t.btc_btc_locktime_1, 120u);
    EXPECT_EQ(t.btc_btc_locktime_2, 60u);
    EXPECT_EQ(t.eth_eth_fund_timeout, 90u);
    EXPECT_EQ(t.resend_interval_ms, 200);
    EXPECT_EQ(t.btc_btc_fee_bump_after, 30u);
    // Zero, negative, fractional, text and out-of-range values are ignored.
    EXPECT_EQ(t.fund_timeout_ms, 10800000);
    EXPECT_EQ(t.message_lifetime_ms, 86400000);
    EXPECT_EQ(t.utc_max_difference_ms, 300000);
    EXPECT_EQ(t.locktime_tolerance, 300u);
    EXPECT_EQ(t.btc_btc_funding_margin, 21600u);
    // A fee may never take the whole amount: 100 % is out of range.
    EXPECT_EQ(t.btc_btc_max_fee_percent, 5u);
    EXPECT_EQ(t.btc_eth_locktime_1, 32400u);
    EXPECT_EQ(t.btc_eth_locktime_2, 10800u);
    EXPECT_EQ(t.xmr_btc_lock_units, 42u);
    EXPECT_EQ(t.xmr_eth_window_1, 30u);
    EXPECT_EQ(t.xmr_eth_window_2, 10800u);
    EXPECT_EQ(t.xmr_eth_refund_margin, 20u);

    // A section that is not an object counts as absent, so reading it gives defaults and does not
    // throw.
    EXPECT_EQ(VelkorConfigurator::GetSwapTimings(json::parse(R"({"swap-timings": 5})")).btc_btc_locktime_1, 43200u);
}

TEST(SwapContracts, AreReadPerNetworkAndOnlyAsWholeAddresses) {
    // The address is "0x" and 40 hex digits in mixed case; the reader returns it in lower case, so
    // results can be compared as plain text. The flag selects the section: false for "mainnet",
    // true for "testnet".
    const json settings = json::parse(R"({"swap-contracts": {
        "mainnet": "0xAbCdEf0123456789abcdef0123456789ABCDEF01", "testnet": "0x1234"}})");
    EXPECT_EQ(VelkorConfigurator::GetSwapContract(settings, false), "0xabcdef0123456789abcdef0123456789abcdef01");
    // A cut or malformed address names no contract rather than a wrong one.
    EXPECT_EQ(VelkorConfigurator::GetSwapContract(settings, true), "");
    // The first two texts have the right length of 42 and fail on one detail each: a "g" among the
    // digits, and "00" where "0x" belongs. The others have a number as address, a section that is
    // no object, and no section at all; none of them may throw.
    for (const char* text : {R"({"swap-contracts": {"testnet": "0xg234567890123456789012345678901234567890"}})",
                             R"({"swap-contracts": {"testnet": "001234567890123456789012345678901234567890"}})",
                             R"({"swap-contracts": {"testnet": 5}})", R"({"swap-contracts": 5})", "{}"}) {
        EXPECT_EQ(VelkorConfigurator::GetSwapContract(json::parse(text), true), "") << text;
    }
    // The built-in file names none: the contract is deployed outside the program.
    const json builtIn = ParseFile(RepoResource("blockchain-settings.json"));
    EXPECT_EQ(VelkorConfigurator::GetSwapContract(builtIn, false), "");
    EXPECT_EQ(VelkorConfigurator::GetSwapContract(builtIn, true), "");
}
