#include "StoreFixture.h"

#include "chains/SpinUntil.h"
#include "core/database/sql/FileLock.h"
#include "core/database/sql/StoredUserValue.h"

#include <QElapsedTimer>
#include <QSignalSpy>

namespace velkor::test {
namespace {

using core::database::sql::FileLock;
using core::database::sql::StoredUserValue;
using core::database::sql::VelkorDatabase;
using velkor::test::SpinFor;
using velkor::test::SpinUntil;

const std::string kKey = "bitcoin-observer::bitcoin::last-node-url";

std::optional<std::string> Stored(const core::database::DatabaseSettings& settings) {
    std::optional<std::string> value;
    EXPECT_TRUE(VelkorDatabase(settings).GetUserData(kKey, value));
    return value;
}

class StoredUserValueTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(VelkorDatabase(settings_).CreateOrUpdate(std::nullopt)); }

    core::database::DatabaseSettings settings_ = MakeStoreSettings();
};

// The thread that owns the value is never made to wait for the file: while another holder keeps
// it (here this very thread, which a store operation of its own would make throw), the read
// neither blocks nor fails, and its answer arrives once the file is free.
TEST_F(StoredUserValueTest, TheReadNeverWaitsOnTheOwnersThreadAndArrivesOnceTheFileIsFree) {
    ASSERT_TRUE(VelkorDatabase(settings_).SetUserData(kKey, "wss://remembered"));
    StoredUserValue value(settings_, kKey);
    QSignalSpy loaded(&value, &StoredUserValue::Loaded);
    {
        const FileLock held(settings_.GetFilePath());
        QElapsedTimer clock;
        clock.start();
        value.Load();
        value.Load();
        EXPECT_LT(clock.elapsed(), 100);
        SpinFor(300);
        EXPECT_FALSE(value.IsLoaded());
        EXPECT_EQ(loaded.count(), 0);
        EXPECT_FALSE(value.Value().has_value());
    }
    ASSERT_TRUE(SpinUntil([&] { return value.IsLoaded(); }, 5000));
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(value.Value(), "wss://remembered");
}

TEST_F(StoredUserValueTest, AMissingEntryOrAnUnreadableStoreStillEndsTheRead) {
    StoredUserValue missing(settings_, kKey);
    missing.Load();
    ASSERT_TRUE(SpinUntil([&] { return missing.IsLoaded(); }, 5000));
    EXPECT_FALSE(missing.Value().has_value());

    // A folder where the file should be: the store cannot open it.
    core::database::DatabaseSettings broken = MakeStoreSettings(QStringLiteral("broken"));
    ASSERT_TRUE(QDir().mkpath(broken.GetFilePath()));
    StoredUserValue unreadable(broken, kKey);
    unreadable.Load();
    ASSERT_TRUE(SpinUntil([&] { return unreadable.IsLoaded(); }, 5000));
    EXPECT_FALSE(unreadable.Value().has_value());
}

// Writes go off the owner's thread in the order asked and are done before the object is gone; a
// value set before the read ended is not undone by the read's older answer.
TEST_F(StoredUserValueTest, WritesLandInOrderBeforeTheObjectGoesAndAnEarlySetWinsOverTheRead) {
    ASSERT_TRUE(VelkorDatabase(settings_).SetUserData(kKey, "wss://old"));
    {
        StoredUserValue value(settings_, kKey);
        const FileLock held(settings_.GetFilePath());
        value.Load();
        value.Set("wss://one");
        value.Set("wss://two");
        EXPECT_EQ(value.Value(), "wss://two");
        // The file is released by `held` before `value` waits for its writes.
    }
    EXPECT_EQ(Stored(settings_), "wss://two");

    StoredUserValue value(settings_, kKey);
    value.Load();
    value.Set("wss://three");
    ASSERT_TRUE(SpinUntil([&] { return value.IsLoaded(); }, 5000));
    EXPECT_EQ(value.Value(), "wss://three");
    value.Set("wss://three");
    SpinFor(100);
    EXPECT_EQ(Stored(settings_), "wss://three");
}

}  // namespace
}  // namespace velkor::test
