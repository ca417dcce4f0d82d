/*
 * Checks the conversions between text, float100_t and 256-bit integers, and the comparisons that
 * allow a tolerance. Inputs go in as text through D, so no value is first rounded to a double. The
 * comparison cases share one rule: at precision p, two numbers are equal when they differ by less
 * than 10^-p, and the ordered comparisons build on that equality.
 */
#include "app/utils/DecimalToInteger.h"
#include "app/utils/DecimalUtils.h"

#include <gtest/gtest.h>

#include <limits>

namespace velkor::utils {
namespace {

// Malformed text throws, so a mistyped input fails its case instead of comparing a wrong number.
float100_t D(const char* text) {
    return ParseFloat100(text);
}

TEST(Float100Text, WritesTheDefaultDecimalForm) {
    // The switch to exponent form lies between 0.0001, written plainly, and 0.00005, written as
    // 5e-05. The exponent has at least two digits, trailing zeros go, and zero loses its sign.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"0.00005", "5e-05"}, {"0.0001", "0.0001"}, {"-0.00005", "-5e-05"},
        {"0", "0"},           {"-0", "0"},          {"1.2500", "1.25"},
        {"-1.25", "-1.25"},   {"100", "100"},       {"1e20", "100000000000000000000"},
        {"1e-41", "1e-41"},   {"1e-100", "1e-100"}, {"0.00012345", "0.00012345"},
        {"nan", "nan"},       {"inf", "inf"},       {"-inf", "-inf"},
        {"5E-5", "5e-05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToString(D(c.in)), c.out) << c.in;
    }
    // Arithmetic results print without trailing zeros, and text reads back to the same value.
    EXPECT_EQ(ToString(float100_t(D("0.1") * 3)), "0.3");
    // One third has no finite decimal form, so the round trip holds only if the text carries
    // enough digits to restore the stored value.
    const float100_t third = float100_t(1) / 3;
    EXPECT_EQ(ParseFloat100(ToString(third)), third);
}

TEST(Float100Text, ParseErrorNamesTheText) {
    // A doubled sign used to read as a wrong number and "." or "e5" as zero.
    for (const char* bad :
         {"", "abc", "1.2.3", "1,5", " 1", "--5", "+-5", "-+5", "--0.5", ".", "e5", "-.e1", "1e+"}) {
        // ADD_FAILURE records a text that parsed and lets the loop go on. For the empty text, the
        // message need only contain "text: ".
        try {
            ParseFloat100(bad);
            ADD_FAILURE() << "parsed: '" << bad << "'";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("text: ") + bad), std::string::npos) << e.what();
        }
    }
}

TEST(Float100Whole, DropsTheFractionAndRefusesWhatTheTypeCannotHold) {
    // The limit has 78 digits, which float100_t holds exactly, so the cases right at the edge are
    // meaningful.
    const std::string uintMax = std::numeric_limits<uint256_t>::max().str();
    const std::string intMax = std::numeric_limits<int256_t>::max().str();
    // Zero, in every form a computation gives it, used to reach undefined behaviour.
    const struct {
        std::string in;
        const char* whole;
    } unsigned_cases[] = {
        {"0", "0"},        {"-0", "0"},       {"0.999", "0"},  {"-0.5", "0"}, {"1e-100", "0"},
        {"1.9", "1"},      {"116.15", "116"}, {"1e20", "100000000000000000000"},
        {uintMax, nullptr}, {uintMax + ".9", nullptr},
    };
    for (const auto& c : unsigned_cases) {
        // A null result means the expected text is the input cut to the length of the limit. This
        // drops the ".9", which must be truncated: rounding up would leave the range.
        const std::string expected = c.whole != nullptr ? c.whole : c.in.substr(0, uintMax.size());
        EXPECT_EQ(WholeUint256(D(c.in.c_str())).str(), expected) << c.in;
    }
    // Truncation goes towards zero: -12.7 gives -12, where rounding down would give -13.
    EXPECT_EQ(WholeInt256(D("-12.7")), -12);
    EXPECT_EQ(WholeInt256(D("-0.3")), 0);
    EXPECT_EQ(WholeInt256(D(("-" + intMax).c_str())), -std::numeric_limits<int256_t>::max());
    // The limit ends in 5, so replacing that digit with 6 gives the smallest whole number that is
    // too large. "-1" is refused although "-0.5" passes, because the latter has no whole part
    // left.
    for (const std::string& bad : {std::string("nan"), std::string("inf"), std::string("-inf"), std::string("-1"),
                                   uintMax.substr(0, uintMax.size() - 1) + "6", std::string("1e80")}) {
        EXPECT_THROW(WholeUint256(D(bad.c_str())), std::range_error) << bad;
    }
    EXPECT_THROW(WholeInt256(D(("-" + intMax + "0").c_str())), std::range_error);
    EXPECT_THROW(WholeInt256(D("1e78")), std::range_error);
    EXPECT_THROW(WholeInt256(D("nan")), std::range_error);
}

// The flag refuses zero by value, so "0.000" fails too, while negative numbers still pass.
// Infinity and NaN are refused here although ParseFloat100 reads them.
TEST(DecimalUtils, IsDecimalNumber) {
    EXPECT_TRUE(IsDecimalNumber("0"));
    EXPECT_FALSE(IsDecimalNumber("0", true));
    EXPECT_FALSE(IsDecimalNumber("0.000", true));
    EXPECT_TRUE(IsDecimalNumber("-1.5", true));
    EXPECT_TRUE(IsDecimalNumber("5e-05", true));
    for (const char* bad : {"inf", "-inf", "nan", "abc", "", "1.2.3", "12a", "--5", "."}) {
        EXPECT_FALSE(IsDecimalNumber(bad)) << bad;
    }
}

// At precision 2, a difference of 0.009 is below 0.01 and counts as equal; a difference of exactly
// 0.01 does not.
TEST(DecimalUtils, EqualityBoundIsStrict) {
    EXPECT_TRUE(DecimalEqual(D("1"), D("1.009"), 2));
    EXPECT_FALSE(DecimalEqual(D("1"), D("1.01"), 2));
    EXPECT_TRUE(DecimalEqual(D("1"), D("1.9999"), 0));
    EXPECT_FALSE(DecimalEqual(D("1"), D("2"), 0));
    EXPECT_TRUE(DecimalEqual(D("-3"), D("-3"), 41));
    // Every table entry is exactly 10^-p: a difference of 10^-p is not equal, 0.9 * 10^-p is.
    for (uint32_t p = 0; p <= 41; ++p) {
        // The cast comes before the minus sign because p is unsigned: negating it directly would
        // wrap to a huge positive number.
        const float100_t step = boost::multiprecision::pow(float100_t(10), -int(p));
        EXPECT_FALSE(DecimalEqual(D("5"), float100_t(D("5") + step), p)) << p;
        EXPECT_TRUE(DecimalEqual(D("5"), float100_t(D("5") + step * D("0.9")), p)) << p;
    }
}

TEST(DecimalUtils, PrecisionBeyondTheTableIsComputed) {
    EXPECT_TRUE(DecimalEqual(D("1"), float100_t(D("1") + D("1e-43")), 42));
    EXPECT_FALSE(DecimalEqual(D("1"), float100_t(D("1") + D("1e-42")), 42));
    // The difference is 1e-60. At precision 60 that reaches the bound, so the order counts; at 59
    // the bound is 1e-59 and the two are equal.
    EXPECT_TRUE(DecimalLess(D("1e-60"), D("2e-60"), 60));
    EXPECT_FALSE(DecimalLess(D("1e-60"), D("2e-60"), 59));
    // The power underflows the decimal type: identical values stay equal, others do not.
    const uint32_t huge = std::numeric_limits<uint32_t>::max();
    // With a tolerance of zero, the strict test alone would ask for 0 < 0, so identical values
    // need to be accepted separately.
    EXPECT_TRUE(DecimalEqual(D("1e-50"), D("1e-50"), huge));
    EXPECT_FALSE(DecimalEqual(D("1e-50"), D("2e-50"), huge));
    EXPECT_TRUE(DecimalGreater(D("2e-50"), D("1e-50"), huge));
}

TEST(DecimalUtils, OrderedComparisonsRemoveTheToleranceBand) {
    const float100_t a = D("1");
    const float100_t b = D("1.009");
    // Although 1 is smaller than 1.009, both inclusive comparisons hold inside the band and both
    // strict ones fail.
    EXPECT_TRUE(DecimalGreaterOrEqual(a, b, 2));
    EXPECT_TRUE(DecimalLessOrEqual(a, b, 2));
    EXPECT_FALSE(DecimalLess(a, b, 2));
    EXPECT_FALSE(DecimalGreater(b, a, 2));

    // A difference of exactly 0.01 is already outside the band, so the plain order applies again.
    EXPECT_TRUE(DecimalLess(a, D("1.01"), 2));
    EXPECT_TRUE(DecimalGreater(D("1.01"), a, 2));
    EXPECT_FALSE(DecimalGreaterOrEqual(a, D("1.01"), 2));
    EXPECT_TRUE(DecimalLessOrEqual(a, D("1.01"), 2));
}

TEST(DecimalUtils, NanAndInfinityCompareAsNothing) {
    const float100_t nan = D("nan");
    const float100_t inf = D("inf");
    const float100_t one = D("1");
    // NaN is tried on the left, on the right and on both sides. An inclusive comparison written as
    // the negation of the opposite strict one would wrongly answer true here.
    for (const auto& [x, y] : {std::pair{nan, one}, std::pair{one, nan}, std::pair{nan, nan}}) {
        EXPECT_FALSE(DecimalEqual(x, y, 2));
        EXPECT_FALSE(DecimalGreater(x, y, 2));
        EXPECT_FALSE(DecimalGreaterOrEqual(x, y, 2));
        EXPECT_FALSE(DecimalLess(x, y, 2));
        EXPECT_FALSE(DecimalLessOrEqual(x, y, 2));
    }
    // inf - inf is NaN, so two equal infinities are not equal; inf is still greater than 1.
    EXPECT_FALSE(DecimalEqual(inf, inf, 2));
    EXPECT_TRUE(DecimalGreater(inf, one, 2));
    // Opposite infinities differ by infinity, which is not below the tolerance.
    EXPECT_FALSE(DecimalEqual(inf, float100_t(-inf), 2));
}

}  // namespace
}  // namespace velkor::utils
