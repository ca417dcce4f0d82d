#include "StoreFixture.h"

#include "core/bitcoin/electrum/BtcBalance.h"
#include "core/bitcoin/electrum/BtcTransactionHistoryElement.h"
#include "core/bitcoin/electrum/TransactionVerbose.h"
#include "core/database/sql/ConnectionHandle.h"
#include "core/database/sql/FileLock.h"
#include "core/hdwallet/DerivationPath.h"

#include <QSqlDatabase>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <system_error>
#include <thread>

namespace velkor::test {
namespace {

using core::database::sql::AcquireConnection;
using core::database::sql::FileLock;
using core::database::sql::VelkorDatabase;

QString ThisThreadConnectionName() {
    return QString::number(reinterpret_cast<quint64>(QThread::currentThreadId()));
}

TEST(ConnectionLayerTest, SecondAcquisitionOnOneThreadFailsInsteadOfDeadlocking) {
    const auto settings = MakeStoreSettings();
    {
        auto first = AcquireConnection(settings);
        ASSERT_TRUE(first->IsOpen());
        try {
            auto second = AcquireConnection(settings);
            FAIL() << "second acquisition on the same thread succeeded";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code(), std::make_error_code(std::errc::resource_deadlock_would_occur));
        }
        // A store operation started inside another one is refused the same way.
        VelkorDatabase nested(settings);
        EXPECT_THROW(nested.Open(), std::system_error);
    }
    EXPECT_FALSE(FileLock::IsHeldByCurrentThread(settings.GetFilePath()));
    auto again = AcquireConnection(settings);
    EXPECT_TRUE(again->IsOpen());
}

TEST(ConnectionLayerTest, FirstUseRegistersOneConnectionPerThreadAndCloseRemovesIt) {
    const auto settings = MakeStoreSettings();
    VelkorDatabase store(settings);
    EXPECT_FALSE(QSqlDatabase::contains(ThisThreadConnectionName()));
    ASSERT_TRUE(store.Open());
    EXPECT_TRUE(QSqlDatabase::contains(ThisThreadConnectionName()));
    const int registered = QSqlDatabase::connectionNames().size();
    ASSERT_TRUE(store.Open());
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), registered);

    store.CloseConnections();
    EXPECT_FALSE(QSqlDatabase::contains(ThisThreadConnectionName()));
    store.CloseConnections();
    ASSERT_TRUE(store.Open());
    EXPECT_TRUE(QSqlDatabase::contains(ThisThreadConnectionName()));
}

TEST(ConnectionLayerTest, OperationFromAThreadThatEndsLeavesNoConnection) {
    const auto settings = MakeStoreSettings();
    VelkorDatabase store(settings);
    ASSERT_TRUE(store.Open());
    ASSERT_TRUE(store.CreateOrUpdate(std::nullopt));
    store.CloseConnections();

    QString workerConnection;
    bool written = false;
    std::thread worker([&] {
        workerConnection = ThisThreadConnectionName();
        written = VelkorDatabase(settings).SetUserData("k", "v");
        EXPECT_TRUE(QSqlDatabase::contains(workerConnection));
    });
    worker.join();
    EXPECT_TRUE(written);
    EXPECT_FALSE(QSqlDatabase::contains(workerConnection));
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
    // The file was closed after the operation: no write-ahead log is left open beside it.
    EXPECT_FALSE(QFile::exists(settings.GetFilePath() + QStringLiteral("-wal")));
}

TEST(ConnectionLayerTest, TwoThreadsOnOneFileAreServedOneAfterTheOther) {
    const auto settings = MakeStoreSettings();
    ASSERT_TRUE(VelkorDatabase(settings).Open());

    std::atomic<bool> firstHolds{false};
    std::atomic<bool> firstReleased{false};
    std::atomic<bool> secondSawRelease{false};
    std::thread first([&] {
        auto handle = AcquireConnection(settings);
        firstHolds = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        firstReleased = true;
    });
    std::thread second([&] {
        while (!firstHolds) {
            std::this_thread::yield();
        }
        auto handle = AcquireConnection(settings);
        secondSawRelease = firstReleased.load();
    });
    first.join();
    second.join();
    EXPECT_TRUE(secondSawRelease);
}

TEST(ConnectionLayerTest, ConcurrentWritersOfOneFileAllSucceed) {
    const auto settings = MakeStoreSettings();
    VelkorDatabase setup(settings);
    ASSERT_TRUE(setup.Open());
    ASSERT_TRUE(setup.CreateOrUpdate(std::nullopt));

    std::atomic<int> failures{0};
    auto writer = [&](const std::string& prefix) {
        VelkorDatabase store(settings);
        for (int i = 0; i < 40; ++i) {
            if (!store.SetUserData(prefix + std::to_string(i), "value")) {
                ++failures;
            }
        }
    };
    std::thread a(writer, "a");
    std::thread b(writer, "b");
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(Sqlite(settings.GetFilePath(), QStringLiteral("SELECT COUNT(*) FROM user_data;")), "80");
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

TEST(ConnectionLayerTest, ExceptionsInsideOperationsReleaseTheFile) {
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
    };
    for (size_t i = 0; i < failing.size(); ++i) {
        EXPECT_ANY_THROW(failing[i]()) << i;
        EXPECT_FALSE(FileLock::IsHeldByCurrentThread(settings.GetFilePath())) << i;
        EXPECT_FALSE(QFile::exists(settings.GetFilePath() + QStringLiteral("-wal"))) << i;
        EXPECT_TRUE(store.SetUserData("after", std::to_string(i))) << i;
    }
}

}  // namespace
}  // namespace velkor::test
