#include "core/bitcoin/CoinSelection.h"

#include <gtest/gtest.h>

namespace velkor::core::bitcoin {
namespace {

TEST(CoinSelectionTest, FeeIsTheRatesShareOfTheSizeRoundedUp) {
    EXPECT_EQ(CalculateTxFee(1000, 141), 141u);
    EXPECT_EQ(CalculateTxFee(1001, 141), 142u);
    EXPECT_EQ(CalculateTxFee(1, 999), 1u);
    EXPECT_EQ(CalculateTxFee(0, 500), 0u);
    EXPECT_EQ(CalculateTxFee(10000, 0), 0u);
    // A rate no server could mean: a fee of 2^64 or more stays the largest fee instead of
    // turning into 0 by the conversion.
    EXPECT_EQ(CalculateTxFee(uint64_t(1) << 63, 1000), uint64_t(1) << 63);
    EXPECT_EQ(CalculateTxFee(uint64_t(1) << 63, 2000), UINT64_MAX);
    EXPECT_EQ(CalculateTxFee(UINT64_MAX, 2000), UINT64_MAX);
}

}  // namespace
}  // namespace velkor::core::bitcoin
