/*
 * Checks how a coin's scale turns decimal amounts into whole counts of smallest units and back,
 * and how that precision is printed and stored as JSON. The tests share no state: they build their
 * values through one helper that varies just the scale, or start from a default CoinPrecision to
 * reach the failing paths. Amounts go from decimal to count with truncation, from count to signed
 * decimal, and from decimal to text.
 */
#include "core/coins/CoinPrecisionBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace velkor::test::coin_precision_test {

using namespace velkor::core::coins;

namespace {
CoinPrecision Precision(uint32_t scale) {
    return CoinPrecisionBuilder().SetPrecisionDigits(16).SetScaleDigits(scale).Build();
}
// Takes text, not a double, because a double such as 0.1 has no exact binary form and would carry
// its error into the expected values.
float100_t D(const char* text) {
    return float100_t(text);
}
}  // namespace

TEST(CoinPrecision, BuilderScalesByPowersOfTen) {
    EXPECT_EQ(Precision(0).small_coins_in_coin, 1);
    EXPECT_EQ(Precision(18).small_coins_in_coin, uint256_t("1000000000000000000"));
}

TEST(CoinPrecision, ToSmallestUnitsTruncates) {
    const CoinPrecision btc = Precision(8);
    // 0.123456789 * 10^8 is 12345678.9; the fraction is dropped, where rounding would give
    // 12345679.
    EXPECT_EQ(btc.ToSmallestUnits(D("0.123456789")), 12345678);
    EXPECT_EQ(btc.ToSmallestUnits(D("1")), 100000000);
    EXPECT_EQ(btc.ToSmallestUnits(D("0.000000009")), 0);
    EXPECT_EQ(btc.ToSmallestUnits(D("0")), 0);
    EXPECT_EQ(btc.ToSmallestUnits(D("-0")), 0);
    EXPECT_EQ(btc.ToSmallestUnits(D("0.00000001")), 1);
    EXPECT_EQ(btc.ToSmallestUnits(D("0")), 0);
}

TEST(CoinPrecision, ToSmallestUnitsRejectsAmountsWithoutACount) {
    const CoinPrecision btc = Precision(8);
    const float100_t inf = std::numeric_limits<float100_t>::infinity();
    const float100_t nan = std::numeric_limits<float100_t>::quiet_NaN();
    EXPECT_THROW(btc.ToSmallestUnits(D("-0.5")), std::runtime_error);
    EXPECT_THROW(btc.ToSmallestUnits(nan), std::runtime_error);
    EXPECT_THROW(btc.ToSmallestUnits(inf), std::runtime_error);
    EXPECT_THROW(btc.ToSmallestUnits(D("1e80")), std::runtime_error);  // beyond 256 bits
    // A default CoinPrecision has a small_coins_in_coin of 0, so there is no factor to scale by
    // and both directions throw.
    EXPECT_THROW(CoinPrecision().ToSmallestUnits(D("1")), std::runtime_error);
    EXPECT_THROW(CoinPrecision().FromSmallestUnits(uint256_t(1)), std::runtime_error);
}

TEST(CoinPrecision, FromSmallestUnitsIsExactAndSigned) {
    const CoinPrecision xmr = Precision(12);
    EXPECT_EQ(xmr.FromSmallestUnits(uint256_t(1)), D("0.000000000001"));
    // -1500000000000 / 10^12 = -1.5. The count is passed as int256_t because uint256_t could not
    // carry the sign.
    const float100_t negative = xmr.FromSmallestUnits(int256_t(-1500000000000));
    EXPECT_EQ(negative, D("-1.5"));
    EXPECT_EQ(xmr.ToString(negative), "-1.5");
}

TEST(CoinPrecision, ToStringCutsAndTrims) {
    const CoinPrecision btc = Precision(8);
    // The last two inputs behave differently: 0.123456789 loses its ninth digit, but twelve nines
    // come out as 1, not as 0.99999999.
    const std::pair<const char*, const char*> cases[] = {
        {"0.12345678", "0.12345678"},  {"1.5", "1.5"},          {"2", "2"}, {"0", "0"},
        {"0.123456789", "0.12345678"}, {"0.999999999999", "1"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(btc.ToString(D(in)), out) << in;
    }
    EXPECT_EQ(btc.ToString(D("123.45"), 0), "123");
    EXPECT_EQ(btc.ToString(D("0.123456789"), 3), "0.123");
}

TEST(CoinPrecision, JsonRoundTripAndPartialRead) {
    const CoinPrecision xmr = Precision(12);
    const nlohmann::json j = xmr;
    EXPECT_EQ(j.at("small_coins_in_coin"), "1000000000000");
    EXPECT_EQ(j.get<CoinPrecision>(), xmr);

    CoinPrecision partial;
    // A missing key leaves its field alone, and small_coins_in_coin is not derived from
    // scale_digits: it stays 0, not 10^8.
    from_json(nlohmann::json{{"scale_digits", 8}}, partial);
    EXPECT_EQ(partial.scale_digits, 8u);
    EXPECT_EQ(partial.small_coins_in_coin, 0);

    CoinPrecision bad;
    try {
        // The count is kept in JSON as a decimal string, so the number 5 is refused with the
        // library's wrong-type error, id 302.
        from_json(nlohmann::json{{"scale_digits", 3}, {"small_coins_in_coin", 5}}, bad);
        FAIL() << "a numeric small_coins_in_coin must not read";
    } catch (const nlohmann::json::type_error& e) {
        EXPECT_EQ(e.id, 302);
    }
    EXPECT_EQ(bad.scale_digits, 3u);  // read before the failing key
    EXPECT_ANY_THROW(from_json(nlohmann::json{{"small_coins_in_coin", "12x"}}, bad));
    EXPECT_THROW(from_json(nlohmann::json{{"precision_digits", "7"}}, bad), nlohmann::json::type_error);
    // Unquoted values are converted: 7.9 is cut to 7 and true becomes 1, while the quoted "7"
    // above is refused.
    from_json(nlohmann::json{{"precision_digits", 7.9}, {"scale_digits", true}}, bad);
    EXPECT_EQ(bad.precision_digits, 7u);
    EXPECT_EQ(bad.scale_digits, 1u);
    EXPECT_THROW(from_json(nlohmann::json{{"scale_digits", -1.5}}, bad), nlohmann::json::out_of_range);
    // 4294967296 is 2^32, one more than a uint32_t holds; it must throw and not wrap to 0.
    EXPECT_THROW(from_json(nlohmann::json{{"scale_digits", 4294967296}}, bad), nlohmann::json::out_of_range);
}
}  // namespace velkor::test::coin_precision_test
