// The bounds each side of a Monero/BTC-like swap holds the fees of the BTC-like spends to before
// it locks anything, as a table: each fee on the wrong side of each bound, and on its edge, and
// the cancel's rate against the redeem's.

#include "core/statemachine/swaps/coinswap/v1/XmrBtcFeeBounds.h"
#include "core/swaps/SwapCoins.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velkor::test {
namespace {

using core::statemachine::swaps::coinswap::v1::XmrBtcFeeBounds;
using Fees = XmrBtcFeeBounds::Spends;

// A lock of 100,000 with every fee at 1 per virtual byte for the spends' sizes (176, 179, 150 and
// 131 virtual bytes), judged at an estimate of 1 per virtual byte: the cancel leaves 99,821 for
// the refund and the punish.
constexpr uint64_t kLocked = 100'000;
constexpr uint64_t kRelayRate = 1'000;
constexpr Fees kHonest{176, 179, 150, 131};

Fees With(uint64_t Fees::*fee, uint64_t value, Fees fees = kHonest) {
    fees.*fee = value;
    return fees;
}

TEST(XmrBtcFeeBounds, EachFeeOnTheWrongSideOfEachBoundIsRefusedAndItsEdgePasses) {
    struct Case {
        const char* what;
        uint64_t locked;
        Fees fees;
        uint64_t ownRate;
        // The refusal's text, empty when the fees pass.
        std::string refusal;
    };
    const std::string relayOrEstimate = " virtual bytes at the relay rate or 50% of this wallet's fee estimate)";
    const std::string relayOrWholeEstimate = " virtual bytes at the relay rate or this wallet's whole fee estimate)";
    const std::vector<Case> cases = {
        {"honest fees at the relay rate", kLocked, kHonest, kRelayRate, ""},
        {"an estimate below the relay rate keeps the relay floor", kLocked, With(&Fees::refund, 149), 10,
         "The refund fee of 149 is below its floor of 150 (150 virtual bytes at the relay rate or 50% of this wallet's "
         "fee estimate)"},
        {"an estimate below the relay rate keeps the redeem's relay floor", kLocked, With(&Fees::redeem, 175), 10,
         "The redeem fee of 175 is below its floor of 176 (176 virtual bytes at the relay rate or this wallet's whole "
         "fee estimate)"},

        // The floor: the relay rate, or half of this side's estimate when that is higher.
        {"redeem below the relay floor", kLocked, With(&Fees::redeem, 175), kRelayRate,
         "The redeem fee of 175 is below its floor of 176 (176" + relayOrWholeEstimate},
        {"cancel below the relay floor", kLocked, With(&Fees::cancel, 178), kRelayRate,
         "The cancel fee of 178 is below its floor of 179 (179" + relayOrEstimate},
        {"refund below the relay floor", kLocked, With(&Fees::refund, 149), kRelayRate,
         "The refund fee of 149 is below its floor of 150 (150" + relayOrEstimate},
        {"punish below the relay floor", kLocked, With(&Fees::punish, 130), kRelayRate,
         "The punish fee of 130 is below its floor of 131 (131" + relayOrEstimate},
        {"no fee at all", kLocked, With(&Fees::punish, 0), kRelayRate,
         "The punish fee of 0 is below its floor of 131 (131" + relayOrEstimate},
        // At an estimate of 20 per virtual byte the redeem's floor is 20 and the others' 10: a
        // redeem below the going rate waits in the pool with Bob's share shown.
        {"redeem at 1 per vbyte when the going rate is 20", kLocked, kHonest, 20'000,
         "The redeem fee of 176 is below its floor of 3520 (176" + relayOrWholeEstimate},
        {"redeem at half the estimate", kLocked, Fees{1760, 1790, 1500, 1310}, 20'000,
         "The redeem fee of 1760 is below its floor of 3520 (176" + relayOrWholeEstimate},
        {"redeem one under the whole estimate", kLocked, Fees{3519, 1790, 1500, 1310}, 20'000,
         "The redeem fee of 3519 is below its floor of 3520 (176" + relayOrWholeEstimate},
        {"cancel one under half the estimate", kLocked, Fees{3520, 1789, 1500, 1310}, 20'000,
         "The cancel fee of 1789 is below its floor of 1790 (179" + relayOrEstimate},
        {"refund one under half the estimate", kLocked, Fees{3520, 1790, 1499, 1310}, 20'000,
         "The refund fee of 1499 is below its floor of 1500 (150" + relayOrEstimate},
        {"punish one under half the estimate", kLocked, Fees{3520, 1790, 1500, 1309}, 20'000,
         "The punish fee of 1309 is below its floor of 1310 (131" + relayOrEstimate},
        {"the redeem at the whole estimate and every other fee at half", kLocked, Fees{3520, 1790, 1500, 1310}, 20'000,
         ""},
        // A floor rounds up: 1.5 per vbyte over 131 vbytes is 196.5.
        {"punish at the rounded-up floor", kLocked, Fees{528, 269, 225, 197}, 3'000, ""},
        {"punish under the rounded-up floor", kLocked, Fees{528, 269, 225, 196}, 3'000,
         "The punish fee of 196 is below its floor of 197 (131" + relayOrEstimate},

        // The ceiling: 5% of what the spend takes; the refund and the punish take the cancel's output.
        {"redeem that pays Bob 1% of the lock", kLocked, With(&Fees::redeem, 99'000), kRelayRate,
         "The redeem fee of 99000 is above its ceiling of 5000 (5% of the 100000 the spend takes)"},
        {"redeem at its ceiling", kLocked, With(&Fees::redeem, 5'000), kRelayRate, ""},
        {"redeem one over its ceiling", kLocked, With(&Fees::redeem, 5'001), kRelayRate,
         "The redeem fee of 5001 is above its ceiling of 5000 (5% of the 100000 the spend takes)"},
        {"cancel one over its ceiling", kLocked, With(&Fees::cancel, 5'001), kRelayRate,
         "The cancel fee of 5001 is above its ceiling of 5000 (5% of the 100000 the spend takes)"},
        {"cancel that takes the whole lock", kLocked, With(&Fees::cancel, kLocked), kRelayRate,
         "The cancel fee of 100000 is above its ceiling of 5000 (5% of the 100000 the spend takes)"},
        {"cancel larger than the lock", kLocked, With(&Fees::cancel, UINT64_MAX), kRelayRate,
         "The cancel fee of 18446744073709551615 is above its ceiling of 5000 (5% of the 100000 the spend takes)"},
        {"cancel at its ceiling", kLocked, Fees{5'000, 5'000, 150, 131}, kRelayRate, ""},
        {"refund at its ceiling", kLocked, With(&Fees::refund, 4'991), kRelayRate, ""},
        {"refund one over its ceiling", kLocked, With(&Fees::refund, 4'992), kRelayRate,
         "The refund fee of 4992 is above its ceiling of 4991 (5% of the 99821 the spend takes)"},
        {"punish at its ceiling", kLocked, With(&Fees::punish, 4'991), kRelayRate, ""},
        {"punish that takes the whole cancel output", kLocked, With(&Fees::punish, 99'821), kRelayRate,
         "The punish fee of 99821 is above its ceiling of 4991 (5% of the 99821 the spend takes)"},
        // A cancel at its ceiling lowers the ceiling of what spends its output.
        {"punish over the ceiling of a smaller cancel output", kLocked, Fees{176, 5'000, 150, 4'751}, kRelayRate,
         "The punish fee of 4751 is above its ceiling of 4750 (5% of the 95000 the spend takes)"},
        {"punish at the ceiling of a smaller cancel output", kLocked, Fees{5'000, 5'000, 150, 4'750}, kRelayRate, ""},

        // The dust margin: each spend pays out at least ten times the dust limit of 330. Only the
        // refund and the punish, which spend what the cancel leaves, can break it alone: a redeem or
        // a cancel within its ceiling leaves more.
        {"refund that leaves the least output", 3'629, Fees{176, 179, 150, 131}, kRelayRate, ""},
        {"refund that leaves one under the least output", 3'629, Fees{176, 179, 151, 131}, kRelayRate,
         "The refund fee of 151 leaves 3299 of the 3450 the spend takes, less than the 3300 an output keeps well above "
         "dust"},
        {"punish that leaves the least output", 3'629, Fees{176, 179, 150, 150}, kRelayRate, ""},
        {"punish that leaves one under the least output", 3'629, Fees{176, 179, 150, 151}, kRelayRate,
         "The punish fee of 151 leaves 3299 of the 3450 the spend takes, less than the 3300 an output keeps well above "
         "dust"},
        {"a lock too small for any fee", 2'000, kHonest, kRelayRate,
         "The redeem fee of 176 is above its ceiling of 100 (5% of the 2000 the spend takes)"},
        {"nothing locked", 0, kHonest, kRelayRate,
         "The redeem fee of 176 is above its ceiling of 0 (5% of the 0 the spend takes)"},

        // The order: the cancel spends the lock output the redeem spends, and must never pay the
        // higher rate, or a node that keeps the better-paying of the two mines it in the redeem's
        // place once the first lock passed.
        {"the cancel at the ceiling against a redeem at Bob's whole estimate", kLocked, Fees{3520, 5'000, 1500, 1310},
         20'000,
         "The cancel fee of 5000 for 179 virtual bytes pays a higher rate than the redeem fee of 3520 for 176, so the "
         "cancel could be mined in place of a waiting redeem"},
        {"the cancel one unit above the redeem's rate", kLocked, Fees{176, 180, 150, 131}, kRelayRate,
         "The cancel fee of 180 for 179 virtual bytes pays a higher rate than the redeem fee of 176 for 176, so the "
         "cancel could be mined in place of a waiting redeem"},
        {"the cancel at exactly the redeem's rate", kLocked, Fees{352, 358, 150, 131}, kRelayRate, ""},
        {"the cancel a fraction of a unit per vbyte above the redeem's rate", kLocked, Fees{352, 359, 150, 131},
         kRelayRate,
         "The cancel fee of 359 for 179 virtual bytes pays a higher rate than the redeem fee of 352 for 176, so the "
         "cancel could be mined in place of a waiting redeem"},
        {"the cancel at its floor below a redeem at its ceiling", kLocked, Fees{5'000, 179, 150, 131}, kRelayRate, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> refusal =
            XmrBtcFeeBounds::Check(c.locked, c.fees, XmrBtcFeeBounds::Vsizes(core::swaps::kBitcoinType), c.ownRate);
        EXPECT_EQ(refusal.value_or(""), c.refusal);
    }
}

// The fees a side names at its own estimate pass its own and the peer's check at every rate: each
// fee rounded up on its own once left the larger cancel a fraction of a unit per byte above the
// redeem (2,558 for 179 against 2,515 for 176 at a rate of 14,285 to 14,289 per 1000), and both sides refused the swap.
TEST(XmrBtcFeeBounds, FeesNamedAtAnyRatePassTheirOwnCheck) {
    for (const int32_t coin : {core::swaps::kBitcoinType, core::swaps::kOrvelleType}) {
        const Fees vsizes = XmrBtcFeeBounds::Vsizes(coin);
        for (uint64_t rate = kRelayRate; rate <= 200'000; rate += 7) {
            const Fees fees = XmrBtcFeeBounds::FeesAt(rate, vsizes);
            const std::optional<std::string> refusal = XmrBtcFeeBounds::Check(100'000'000, fees, vsizes, rate);
            ASSERT_FALSE(refusal.has_value()) << "coin " << coin << ", rate " << rate << ": " << *refusal;
            ASSERT_FALSE(XmrBtcFeeBounds::PaysHigherRate(fees.punish, vsizes.punish, fees.refund, vsizes.refund))
                << "coin " << coin << ", rate " << rate;
            // Raised by rounding only: never more than two units above the rate's own fee.
            ASSERT_LE(fees.redeem, XmrBtcFeeBounds::FeesAt(rate, {vsizes.redeem, 0, 0, 0}).redeem + 2);
        }
    }
}

}  // namespace
}  // namespace velkor::test
