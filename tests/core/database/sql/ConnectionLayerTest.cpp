#include "StoreFixture.h"

#include "core/bitcoin/electrum/BtcBalance.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/database/sql/FileLock.h"
#include "core/database/sql/OperationFrame.h"
#include "core/hdwallet/DerivationPath.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace velkor::test {
namespace {

using core::database::sql::Database;
using core::database::sql::FileLock;
using core::database::sql::StoreOwner;
using core::database::sql::VelkorDatabase;

// How many file handles of this process are open on the database file, its write-ahead log or its
// shared-memory file, removed ones included; nothing where the process's handles cannot be listed.
std::optional<int> OpenHandles(const QString& path) {
    QDir handles(QStringLiteral("/proc/self/fd"));
    if (!handles.exists()) {
        return std::nullopt;
    }
    int count = 0;
    for (const QString& name : handles.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (QFileInfo(handles.filePath(name)).symLinkTarget().startsWith(path)) {
            ++count;
        }
    }
    return count;
}

// The Qt connections of the store, whatever thread registered them.
int StoreConnections() {
    int count = 0;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        count += name.startsWith(QStringLiteral("velkor-store-")) ? 1 : 0;
    }
    return count;
}

std::optional<std::string> UserData(const core::database::DatabaseSettings& settings, const std::string& key) {
    std::optional<std::string> value;
    EXPECT_TRUE(VelkorDatabase(settings).GetUserData(key, value));
    return value;
}

TEST(ConnectionLayerTest, AnOperationOnItsOwnFileFromInsideOneOrUnderTheFilesLockIsRefusedInsteadOfDeadlocking) {
    const auto settings = MakeStoreSettings();
    bool refused = false;
    OnStoreThread(settings, [&](Database& database) {
        ASSERT_TRUE(database.IsOpen());
        try {
            VelkorDatabase(settings).Open();
        } catch (const std::system_error& error) {
            refused = error.code() == std::make_error_code(std::errc::resource_deadlock_would_occur);
        }
    });
    EXPECT_TRUE(refused);
    {
        const FileLock held(settings.GetFilePath());
        try {
            VelkorDatabase(settings).Open();
            FAIL() << "an operation under the file's lock ran";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::make_error_code(std::errc::resource_deadlock_would_occur));
        }
    }
    EXPECT_TRUE(VelkorDatabase(settings).Open());
}

// Every operation on a file, from whatever thread, runs on the file's one connection: it is opened
// once, stays open between operations, and is the only handle of the process on the file.
TEST(ConnectionLayerTest, ManyOperationsFromSeveralThreadsUseOneConnectionThatStaysOpen) {
    const auto settings = MakeStoreSettings();
    VelkorDatabase setup(settings);
    ASSERT_TRUE(setup.Open());
    ASSERT_TRUE(setup.CreateOrUpdate(std::nullopt));
    // A temporary table lives only as long as the connection that made it.
    OnStoreThread(settings, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TEMP TABLE made_by_this_connection (x INTEGER);")));
    });
    const uint64_t opensBefore = Database::OpenCount();

    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    std::atomic<int> failures{0};
    std::atomic<int> mostHandles{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            VelkorDatabase store(settings);
            for (int i = 0; i < kRounds; ++i) {
                const std::string key = std::to_string(t) + "-" + std::to_string(i);
                std::optional<std::string> read;
                if (!store.SetUserData(key, "value") || !store.GetUserData(key, read) || read != "value") {
                    ++failures;
                }
                const int handles = OpenHandles(settings.GetFilePath()).value_or(0);
                for (int seen = mostHandles; handles > seen && !mostHandles.compare_exchange_weak(seen, handles);) {
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("SELECT COUNT(*) FROM user_data;")),
              std::to_string(kThreads * kRounds));
    EXPECT_EQ(Database::OpenCount(), opensBefore);
    EXPECT_EQ(StoreOwner::Count(), 1u);
    EXPECT_EQ(StoreConnections(), 1);
    bool sameConnection = false;
    OnStoreThread(settings, [&](Database& database) {
        QSqlQuery query = database.CreateQuery();
        sameConnection = query.exec(QStringLiteral("SELECT COUNT(*) FROM made_by_this_connection;"));
    });
    EXPECT_TRUE(sameConnection);
    if (const auto handles = OpenHandles(settings.GetFilePath())) {
        // The file, its log and its shared memory, once each, at any time.
        EXPECT_EQ(*handles, 3);
        EXPECT_LE(mostHandles.load(), 3);
    }
}

// Closing the file and removing it both end its connection on the file's own thread: no handle of
// the process stays on it, and the next operation opens the file at the path again.
TEST(ConnectionLayerTest, ClosingOrRemovingTheFileLeavesNoOpenHandle) {
    struct Case {
        const char* name;
        std::function<void(VelkorDatabase&)> end;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"close", [](VelkorDatabase& store) { store.CloseConnections(); }, false},
        {"close all", [](VelkorDatabase&) { StoreOwner::CloseAll(); }, false},
        {"remove", [](VelkorDatabase& store) { EXPECT_TRUE(store.RemoveFile()); }, true},
    };
    for (const auto& c : cases) {
        const auto settings = MakeStoreSettings(QStringLiteral("wallet-") + QString::fromLatin1(c.name).replace(' ', '-'));
        VelkorDatabase store(settings);
        ASSERT_TRUE(store.Open()) << c.name;
        ASSERT_TRUE(store.CreateOrUpdate(std::nullopt)) << c.name;
        ASSERT_TRUE(store.SetUserData("k", "v")) << c.name;
        ASSERT_EQ(StoreConnections(), 1) << c.name;

        c.end(store);
        EXPECT_EQ(StoreOwner::Count(), 0u) << c.name;
        EXPECT_EQ(StoreConnections(), 0) << c.name;
        if (const auto handles = OpenHandles(settings.GetFilePath())) {
            EXPECT_EQ(*handles, 0) << c.name;
        }
        // The last connection's close merges the log into the file and deletes it.
        EXPECT_FALSE(QFile::exists(settings.GetFilePath() + QStringLiteral("-wal"))) << c.name;
        EXPECT_EQ(store.FileExists(), !c.removed) << c.name;

        ASSERT_TRUE(store.CreateOrUpdate(std::nullopt)) << c.name;
        EXPECT_EQ(UserData(settings, "k"), c.removed ? std::nullopt : std::optional<std::string>("v")) << c.name;
        store.CloseConnections();
    }
}

// An operation works on the file its path names now, as when every operation opened the file: a
// wallet's files removed behind the kept connection, or removed and replaced by another database,
// are not written to through it any more.
TEST(ConnectionLayerTest, AFileRemovedOrReplacedBehindTheKeptConnectionIsOpenedAgain) {
    const auto settings = MakeStoreSettings();
    const QString path = settings.GetFilePath();
    const auto removeFileSet = [&] {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QFile::remove(path + suffix);
        }
    };
    VelkorDatabase store(settings);
    ASSERT_TRUE(store.CreateOrUpdate(std::nullopt));
    ASSERT_TRUE(store.SetUserData("k", "first"));

    // Removed: the next operation makes a new file, as a first open does.
    removeFileSet();
    ASSERT_TRUE(store.CreateOrUpdate(std::nullopt));
    EXPECT_EQ(UserData(settings, "k"), std::nullopt);
    ASSERT_TRUE(store.SetUserData("k", "second"));
    EXPECT_EQ(Sqlite(path, QStringLiteral("SELECT value FROM user_data WHERE key = 'k';")), "second");

    // Replaced by another file of the store's layout, closed, with a value of its own.
    const auto otherSettings = MakeStoreSettings(QStringLiteral("other"));
    ASSERT_TRUE(VelkorDatabase(otherSettings).CreateOrUpdate(std::nullopt));
    ASSERT_TRUE(VelkorDatabase(otherSettings).SetUserData("k", "replacement"));
    VelkorDatabase(otherSettings).CloseConnections();
    removeFileSet();
    ASSERT_TRUE(QFile::rename(otherSettings.GetFilePath(), path));
    EXPECT_EQ(UserData(settings, "k"), "replacement");
    ASSERT_TRUE(store.SetUserData("k", "written"));
    EXPECT_EQ(Sqlite(path, QStringLiteral("SELECT value FROM user_data WHERE key = 'k';")), "written");
    if (const auto handles = OpenHandles(path)) {
        // Nothing is held on the files that were removed.
        EXPECT_EQ(*handles, 3);
    }
}

TEST(ConnectionLayerTest, TwoThreadsOnOneFileAreServedOneAfterTheOther) {
    const auto settings = MakeStoreSettings();
    ASSERT_TRUE(VelkorDatabase(settings).Open());

    std::atomic<bool> firstHolds{false};
    std::atomic<bool> firstReleased{false};
    std::atomic<bool> secondSawRelease{false};
    std::thread first([&] {
        OnStoreThread(settings, [&](Database&) {
            firstHolds = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            firstReleased = true;
        });
    });
    std::thread second([&] {
        while (!firstHolds) {
            std::this_thread::yield();
        }
        OnStoreThread(settings, [&](Database&) { secondSawRelease = firstReleased.load(); });
    });
    first.join();
    second.join();
    EXPECT_TRUE(secondSawRelease);
}

TEST(ConnectionLayerTest, MissingFolderIsCreatedAndAnUncreatableOneFailsCleanly) {
    auto settings = MakeStoreSettings(QStringLiteral("a/b/c"));
    VelkorDatabase store(settings);
    EXPECT_FALSE(store.FileExists());
    EXPECT_TRUE(store.Open());
    EXPECT_TRUE(store.FileExists());

    // A folder below a regular file cannot be made.
    settings.SetDirectory(settings.GetFilePath() + QStringLiteral("/sub"));
    VelkorDatabase broken(settings);
    EXPECT_FALSE(broken.Open());
    EXPECT_FALSE(broken.SetUserData("k", "v"));
    EXPECT_FALSE(FileLock::IsHeldByCurrentThread(settings.GetFilePath()));
}

// An operation that throws or fails midway leaves nothing of itself: its writes are rolled back
// rather than committed by the next operation on the kept connection, and the file is free again.
TEST(ConnectionLayerTest, AnOperationThatThrowsOrFailsMidwayLeavesNoWriteAndReleasesTheFile) {
    const auto settings = MakeStoreSettings();
    VelkorDatabase store(settings);
    ASSERT_TRUE(store.Open());
    ASSERT_TRUE(store.CreateOrUpdate(std::nullopt));
    const auto path = core::hdwallet::DerivationPath::FromString("m/84'/0'/0'/0/0");
    Sqlite(settings.GetFilePath(),
           QStringLiteral(
               "INSERT INTO btc_like_tx_verbose VALUES ('btc', 'h', 0, 0, '{not json');"
               "INSERT INTO btc_like_tx_history VALUES ('btc', 'm/84''/0''/0''/0/0', 0, "
               "'{\"txs\":[{\"height\":\"x\"}]}');"
               "INSERT INTO btc_like_balance VALUES ('btc', 'm/84''/0''/0''/0/0', 0, 'many', '-1');"));
    const auto writeThen = [&](const char* key, bool result, bool toss) {
        return core::database::sql::RunInTransaction(settings, [&](Database& database) {
            QSqlQuery query = database.CreateQuery();
            EXPECT_TRUE(core::database::sql::Execute(
                query, QStringLiteral("INSERT INTO user_data (key, value) VALUES (:key, 'half');"),
                {{QStringLiteral(":key"), QString::fromLatin1(key)}}));
            if (toss) {
                throw std::runtime_error("midway");
            }
            return result;
        });
    };

    const std::vector<std::function<void()>> failing = {
        [&] {  // JSON parse error
            std::optional<core::bitcoin::electrum::TransactionVerbose> out;
            store.GetBtcTxVerbose("btc", "h", out);
        },
        [&] {  // JSON type error
            std::optional<std::vector<core::bitcoin::electrum::BtcTransactionHistoryElement>> out;
            store.GetBtcTxHistory("btc", path, out);
        },
        [&] {  // big-number parse error
            std::optional<core::bitcoin::electrum::BtcBalance> out;
            store.GetBtcBalance("btc", path, out);
        },
        [&] { writeThen("thrown", true, true); },
    };
    for (size_t i = 0; i < failing.size(); ++i) {
        EXPECT_ANY_THROW(failing[i]()) << i;
        EXPECT_FALSE(FileLock::IsHeldByCurrentThread(settings.GetFilePath())) << i;
        EXPECT_TRUE(store.SetUserData("after", std::to_string(i))) << i;
    }
    EXPECT_FALSE(writeThen("refused", false, false));
    EXPECT_TRUE(store.SetUserData("after", "refused"));
    EXPECT_TRUE(writeThen("kept", true, false));
    EXPECT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("SELECT group_concat(key) FROM user_data ORDER BY key;")),
              "after,kept");
}

}  // namespace
}  // namespace velkor::test
