#include "core/network/ReconnectHelper.h"
#include "core/network/RestartHelper.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using velkor::core::misc::ReconnectHelper;
using velkor::core::misc::RestartHelper;

namespace {

// One helper kind with its event slots and signals, so that both kinds run the same tests.
struct Reconnect {
    using Helper = ReconnectHelper;
    static void Up(Helper& h) { h.OnConnected(); }
    static void Lost(Helper& h) { h.OnDisconnected(); }
    static void Now(Helper& h) { h.OnReconnect(); }
    static constexpr auto kRequest = &Helper::Reconnect;
    static constexpr auto kStop = &Helper::StopReconnections;
};

struct Restart {
    using Helper = RestartHelper;
    static void Up(Helper& h) { h.OnStarted(); }
    static void Lost(Helper& h) { h.OnStopped(); }
    static void Now(Helper& h) { h.OnRestart(); }
    static constexpr auto kRequest = &Helper::Restart;
    static constexpr auto kStop = &Helper::StopRestartions;
};

constexpr int kDelay = 100;

template <typename Kind>
class RetryHelperTest : public ::testing::Test {
protected:
    RetryHelperTest() : requests(&helper, Kind::kRequest), stops(&helper, Kind::kStop) {
        helper.enabled = true;
        helper.delay = kDelay;
    }

    typename Kind::Helper helper;
    QSignalSpy requests;
    QSignalSpy stops;
};

using Kinds = ::testing::Types<Reconnect, Restart>;
TYPED_TEST_SUITE(RetryHelperTest, Kinds);

}  // namespace

TYPED_TEST(RetryHelperTest, LostEventsWithinOneDelayMergeIntoOneRequest) {
    QElapsedTimer clock;
    clock.start();
    qint64 requestedAt = -1;
    QObject::connect(&this->helper, TypeParam::kRequest, [&] { requestedAt = clock.elapsed(); });
    for (int i = 0; i < 3; ++i) {
        TypeParam::Lost(this->helper);
    }
    EXPECT_EQ(this->helper.Attempts(), 3);
    EXPECT_EQ(this->helper.Pending(), 3);

    ASSERT_TRUE(this->requests.wait(5 * kDelay));
    EXPECT_GE(requestedAt, kDelay * 9 / 10);  // a coarse timer may fire up to 5% early
    QTest::qWait(3 * kDelay);                 // nothing else was scheduled
    EXPECT_EQ(this->requests.count(), 1);
    EXPECT_EQ(this->stops.count(), 0);
    EXPECT_EQ(this->helper.Attempts(), 3);
    EXPECT_EQ(this->helper.Pending(), 0);

    TypeParam::Up(this->helper);
    EXPECT_EQ(this->helper.Attempts(), 0);
    EXPECT_EQ(this->helper.Pending(), 0);
}

TYPED_TEST(RetryHelperTest, ExceedingTheAttemptLimitStopsInsteadOfScheduling) {
    this->helper.max_attempts = 2;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        TypeParam::Lost(this->helper);
        ASSERT_TRUE(this->requests.wait(5 * kDelay));
    }
    TypeParam::Lost(this->helper);
    EXPECT_EQ(this->stops.count(), 1);
    TypeParam::Lost(this->helper);  // every further lost event repeats the stop
    EXPECT_EQ(this->stops.count(), 2);
    QTest::qWait(3 * kDelay);
    EXPECT_EQ(this->requests.count(), 2);
    EXPECT_EQ(this->helper.Attempts(), 4);

    // Once up again the budget is whole.
    TypeParam::Up(this->helper);
    TypeParam::Lost(this->helper);
    EXPECT_TRUE(this->requests.wait(5 * kDelay));
    EXPECT_EQ(this->requests.count(), 3);
    EXPECT_EQ(this->stops.count(), 2);
}

TYPED_TEST(RetryHelperTest, DisabledHelperNeitherCountsNorRequests) {
    this->helper.enabled = false;
    TypeParam::Lost(this->helper);
    TypeParam::Now(this->helper);
    EXPECT_EQ(this->helper.Attempts(), 0);
    QTest::qWait(3 * kDelay);
    EXPECT_EQ(this->requests.count(), 0);

    // Disabling after a request was armed silences it.
    this->helper.enabled = true;
    TypeParam::Lost(this->helper);
    this->helper.enabled = false;
    QTest::qWait(3 * kDelay);
    EXPECT_EQ(this->requests.count(), 0);
}

TYPED_TEST(RetryHelperTest, ImmediateRetryComesOnTheNextLoopTurn) {
    TypeParam::Now(this->helper);
    EXPECT_EQ(this->requests.count(), 0);  // never from inside the call
    QCoreApplication::processEvents();
    EXPECT_EQ(this->requests.count(), 1);
    EXPECT_EQ(this->helper.Attempts(), 1);
}

TYPED_TEST(RetryHelperTest, RequestsBackOffAfterTheQuickOnesUpToTheCapAndStartOverOnceUp) {
    const struct {
        int32_t delay;
        int32_t max_delay;
        int32_t quick;
        std::vector<int32_t> waits;  // of consecutive requests with no up event between them
    } cases[] = {
        {10, 0, 3, {10, 10, 10, 10, 10, 10}},  // no cap set: no back-off
        {10, 80, 2, {10, 10, 20, 40, 80, 80}},
        {10, 50, 1, {10, 20, 40, 50, 50}},
        {10, 50, 0, {10, 20, 40, 50}},  // at least the first request is quick
        {10, 5, 3, {10, 10, 10, 10, 10}},  // a cap below the delay never shortens it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.delay << " up to " << c.max_delay << " after " << c.quick);
        this->helper.delay = c.delay;
        this->helper.max_delay = c.max_delay;
        this->helper.quick_requests = c.quick;
        QElapsedTimer clock;
        qint64 requestedAt = -1;
        const auto connection = QObject::connect(&this->helper, TypeParam::kRequest, [&] { requestedAt = clock.elapsed(); });
        for (const int32_t wait : c.waits) {
            EXPECT_EQ(this->helper.NextDelay(), wait);
            clock.start();
            TypeParam::Lost(this->helper);
            ASSERT_TRUE(this->requests.wait(5000));
            EXPECT_GE(requestedAt, wait * 9 / 10);  // the request waited as long as announced
        }
        // Once up, the next loss is retried quickly again.
        TypeParam::Up(this->helper);
        EXPECT_EQ(this->helper.NextDelay(), c.delay);
        QObject::disconnect(connection);
    }
    // An immediate retry asked for on purpose does not wait for the back-off.
    this->helper.delay = 10;
    this->helper.max_delay = 5000;
    this->helper.quick_requests = 1;
    for (int i = 0; i < 4; ++i) {
        TypeParam::Lost(this->helper);
        ASSERT_TRUE(this->requests.wait(10000));
    }
    ASSERT_GE(this->helper.NextDelay(), 80);
    TypeParam::Now(this->helper);
    const int before = this->requests.count();
    QCoreApplication::processEvents();
    EXPECT_EQ(this->requests.count(), before + 1);
}
