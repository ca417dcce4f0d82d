/*
 * Checks how a set of lot size texts divides decimal amounts: finding the largest lot that divides
 * an amount, splitting an amount greedily into counted lots, and rebuilding the set from its own
 * texts. The cases build their sets through Lots and pass amounts and expected results as text, so
 * no value is rounded by way of a binary double. ExpectSplit compares a whole split: the total
 * count, then the parts in order from the largest lot down.
 */
#include "core/orders/LotSizes.h"

#include <gtest/gtest.h>

namespace velkor::test::lot_sizes_test {

using namespace velkor::core::orders;

namespace {
LotSizes Lots(const std::vector<std::string>& texts) {
    LotSizes lots;
    lots.SetLotSizes(texts);
    return lots;
}

struct Part {
    const char* count;
    const char* amount;
    const char* lot;
};

// A failed ASSERT returns from this helper only, not from the calling test. It guards the
// dereference and the indexed loop here, while the caller's later checks still run.
void ExpectSplit(const std::optional<LotSplit>& split, const char* total, const std::vector<Part>& parts) {
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->total_count, int256_t(total));
    ASSERT_EQ(split->parts.size(), parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(split->parts[i].count, int256_t(parts[i].count)) << i;
        EXPECT_EQ(split->parts[i].amount, parts[i].amount) << i;
        EXPECT_EQ(split->parts[i].lot_size, parts[i].lot) << i;
    }
}
}  // namespace

TEST(LotSizes, IsLotMultipleFindsTheLargestDivisor) {
    const LotSizes whole = Lots({"1", "5", "10"});
    // 25 is no multiple of 10, so the search goes on to 5. Zero is a multiple of each lot and so
    // gives the largest, while -5 gives nothing although 5 divides it.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"25", "5"}, {"30", "10"}, {"2", "1"}, {"0.5", std::nullopt}, {"0", "10"}, {"-5", std::nullopt},
    };
    for (const auto& [amount, expected] : cases) {
        EXPECT_EQ(whole.IsLotMultiple(amount), expected) << amount;
    }
    const LotSizes fractions = Lots({"0.05", "0.01"});  // any order is searched largest first
    EXPECT_EQ(fractions.IsLotMultiple("0.1"), "0.05");
    EXPECT_EQ(fractions.IsLotMultiple("0.015"), std::nullopt);
    EXPECT_EQ(Lots({"1", "5", "10", "50"}).IsLotMultiple("37"), "1");
    EXPECT_EQ(whole.IsLotMultiple("nan"), std::nullopt);
    // Exponent-form text keeps its decimals; amounts whose scaled value leaves 256 bits give nothing.
    EXPECT_EQ(whole.IsLotMultiple("2.5e1"), "5");
    EXPECT_EQ(whole.IsLotMultiple("1e-90"), std::nullopt);
    EXPECT_EQ(whole.IsLotMultiple("1e90"), std::nullopt);
    EXPECT_EQ(whole.IsLotMultiple("1e70"), "10");
    EXPECT_THROW(whole.IsLotMultiple("abc"), std::runtime_error);
    // 0.5 is no multiple of 1, so the search reaches the zero lot and throws, whereas AmountToLots
    // passes over such a lot.
    EXPECT_THROW(Lots({"0", "1"}).IsLotMultiple("0.5"), std::runtime_error);
}

TEST(LotSizes, AmountToLotsSplitsGreedily) {
    // 37 takes three 10s and leaves 7, one 5 leaves 2, and two 1s leave nothing. The lot of 50
    // does not fit and gets no part, so the total is 3 + 1 + 2 = 6.
    ExpectSplit(Lots({"1", "5", "10", "50"}).AmountToLots("37"), "6",
                {{"3", "30", "10"}, {"1", "5", "5"}, {"2", "2", "1"}});
    ExpectSplit(Lots({"0.01", "0.05"}).AmountToLots("0.07"), "3",
                {{"1", "0.05", "0.05"}, {"2", "0.02", "0.01"}});
    ExpectSplit(Lots({"1", "5"}).AmountToLots("0"), "0", {});
    ExpectSplit(Lots({}).AmountToLots("0"), "0", {});
    // Texts in the decimal's default form: exponent form below one ten-thousandth.
    ExpectSplit(Lots({"0.00001", "0.0001"}).AmountToLots("0.00013"), "4",
                {{"1", "0.0001", "0.0001"}, {"3", "3e-05", "1e-05"}});
}

TEST(LotSizes, AmountToLotsRefusesWhatCannotBeComposed) {
    EXPECT_FALSE(Lots({"1", "5"}).AmountToLots("0.3"));
    // With no lots only zero can be composed: 0 gives an empty split in the test above, while 2
    // gives no split.
    EXPECT_FALSE(Lots({}).AmountToLots("2"));
    EXPECT_FALSE(Lots({"1", "5"}).AmountToLots("-5"));
    EXPECT_FALSE(Lots({"1", "5"}).AmountToLots("inf"));
    EXPECT_FALSE(Lots({"1", "5"}).AmountToLots("nan"));
    EXPECT_FALSE(Lots({"1", "5"}).AmountToLots("1e90"));
    // A zero lot size is skipped rather than divided by.
    ExpectSplit(Lots({"0", "1"}).AmountToLots("3"), "3", {{"3", "3", "1"}});
    ExpectSplit(Lots({"0", "1"}).AmountToLots("0"), "0", {});
}

TEST(LotSizes, RebuildKeepsTextsAndRejectsNonFiniteLots) {
    // The entries come out as 5, 1, 0.010. The text keeps its trailing zero, but the decimals
    // count is that of the value 0.01, so it is 2.
    LotSizes lots = Lots({"0.010", "5", "1"});
    lots.SetLotSizes(lots.GetLotSizeTexts());
    ASSERT_EQ(lots.GetEntries().size(), 3u);
    EXPECT_EQ(lots.GetEntries()[0].text, "5");
    EXPECT_EQ(lots.GetEntries()[2].text, "0.010");
    EXPECT_EQ(lots.GetEntries()[2].decimals, 2u);
    EXPECT_THROW(Lots({"1", "nan"}), std::runtime_error);
    EXPECT_THROW(Lots({"x"}), std::runtime_error);
}
}  // namespace velkor::test::lot_sizes_test
