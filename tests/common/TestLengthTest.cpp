/*
 * Checks the spreading of sample points against worked cases and a sweep of sizes, and the
 * precedence among the environment variables that set a test's length. The second test changes the
 * process environment step by step, so its expectations depend on the assignments before them.
 */
#include "common/TestLength.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <vector>

namespace velkor::test {
namespace {

TEST(TestLength, SpreadPointsKeepTheEndsInOrderWithoutRepeatsAndAllPointsWhenTheLimitCoversThem) {
    struct Case {
        int points;
        int limit;
        std::vector<int> expected;
    };
    // For 6 points and limit 5 the offsets are (i * 5 + 2) / 4 in integer division: 0, 1, 3, 4, 5.
    // Adding 1 gives 1, 2, 4, 5, 6, so point 3 is the one left out.
    const std::vector<Case> cases = {
        {0, 12, {}},
        {5, 0, {}},
        {1, 12, {1}},
        {5, 12, {1, 2, 3, 4, 5}},
        {5, 5, {1, 2, 3, 4, 5}},
        {5, 1, {1}},
        {5, 2, {1, 5}},
        {6, 5, {1, 2, 4, 5, 6}},
        {10, 4, {1, 4, 7, 10}},
        {100, 3, {1, 51, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpreadPoints(c.points, c.limit), c.expected) << c.points << " points, limit " << c.limit;
    }
    // Any size: as many points as the limit allows, strictly rising from the first to the last.
    for (int points = 2; points <= 200; ++points) {
        for (int limit = 2; limit <= 40; ++limit) {
            const std::vector<int> chosen = SpreadPoints(points, limit);
            // Asserted, not just expected, because front() and back() below need a vector that is
            // not empty.
            ASSERT_EQ(chosen.size(), static_cast<size_t>(std::min(points, limit))) << points << "/" << limit;
            EXPECT_EQ(chosen.front(), 1);
            EXPECT_EQ(chosen.back(), points);
            for (size_t i = 1; i < chosen.size(); ++i) {
                ASSERT_LT(chosen[i - 1], chosen[i]) << points << "/" << limit;
            }
        }
    }
}

TEST(TestLength, ACountVariableWinsThenTheLongSwitchThenTheShortCount) {
    // Cleared first, since values inherited from the caller's environment would decide the results
    // below.
    qunsetenv("VELKOR_LONG_TESTS");
    qunsetenv("VELKOR_TEST_LENGTH_SAMPLE");
    EXPECT_FALSE(LongTestsAsked());
    EXPECT_EQ(TestCount("VELKOR_TEST_LENGTH_SAMPLE", 3, 50), 3);
    qputenv("VELKOR_LONG_TESTS", "1");
    EXPECT_TRUE(LongTestsAsked());
    EXPECT_EQ(TestCount("VELKOR_TEST_LENGTH_SAMPLE", 3, 50), 50);
    // Only a positive number counts; anything else leaves the choice to the switch.
    for (const char* ignored : {"0", "-4", "many", ""}) {
        qputenv("VELKOR_TEST_LENGTH_SAMPLE", ignored);
        EXPECT_EQ(TestCount("VELKOR_TEST_LENGTH_SAMPLE", 3, 50), 50) << "\"" << ignored << "\"";
    }
    qputenv("VELKOR_TEST_LENGTH_SAMPLE", "7");
    EXPECT_EQ(TestCount("VELKOR_TEST_LENGTH_SAMPLE", 3, 50), 7);
    qputenv("VELKOR_LONG_TESTS", "0");
    EXPECT_FALSE(LongTestsAsked());
    // The test's own variable still holds 7, so turning the switch off changes nothing until that
    // variable is removed.
    EXPECT_EQ(TestCount("VELKOR_TEST_LENGTH_SAMPLE", 3, 50), 7);
    qunsetenv("VELKOR_TEST_LENGTH_SAMPLE");
    EXPECT_EQ(TestCount("VELKOR_TEST_LENGTH_SAMPLE", 3, 50), 3);
}

}  // namespace
}  // namespace velkor::test
