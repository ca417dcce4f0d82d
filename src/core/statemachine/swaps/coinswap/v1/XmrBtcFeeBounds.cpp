#include "core/statemachine/swaps/coinswap/v1/XmrBtcFeeBounds.h"

#include "core/bitcoin/CoinSelection.h"
#include "core/swaps/SwapCoins.h"
#include "core/swaps/SwapTxConstants.h"

#include <algorithm>

namespace velkor::core::statemachine::swaps::coinswap::v1 {

namespace {

// `percent` of `value`, rounded down, without overflow for any value.
uint64_t Percent(uint64_t value, uint64_t percent) {
    return value / 100 * percent + value % 100 * percent / 100;
}

std::optional<std::string> CheckSpend(const char* name, uint64_t fee, uint64_t vsize, uint64_t value,
                                      uint64_t ownRate) {
    const std::string what = std::string("The ") + name + " fee of " + std::to_string(fee);
    const bool redeem = std::string(name) == "redeem";
    const uint64_t floor = redeem ? XmrBtcFeeBounds::RedeemFloor(vsize, ownRate) : XmrBtcFeeBounds::Floor(vsize, ownRate);
    if (fee < floor) {
        return what + " is below its floor of " + std::to_string(floor) + " (" + std::to_string(vsize) +
               " virtual bytes at the relay rate or " +
               (redeem ? std::string("this wallet's whole fee estimate)")
                       : std::to_string(XmrBtcFeeBounds::kFloorPercentOfEstimate) + "% of this wallet's fee estimate)");
    }
    const uint64_t ceiling = XmrBtcFeeBounds::Ceiling(value);
    if (fee > ceiling) {
        return what + " is above its ceiling of " + std::to_string(ceiling) + " (" +
               std::to_string(XmrBtcFeeBounds::kCeilingPercent) + "% of the " + std::to_string(value) +
               " the spend takes)";
    }
    const uint64_t least = XmrBtcFeeBounds::LeastOutput();
    if (value - fee < least) {
        return what + " leaves " + std::to_string(value - fee) + " of the " + std::to_string(value) +
               " the spend takes, less than the " + std::to_string(least) + " an output keeps well above dust";
    }
    return std::nullopt;
}

std::optional<std::string> CheckOrder(const char* outrunning, uint64_t fee, uint64_t vsize, const char* shown,
                                      uint64_t shownFee, uint64_t shownVsize) {
    if (!XmrBtcFeeBounds::PaysHigherRate(fee, vsize, shownFee, shownVsize)) {
        return std::nullopt;
    }
    return std::string("The ") + outrunning + " fee of " + std::to_string(fee) + " for " + std::to_string(vsize) +
           " virtual bytes pays a higher rate than the " + shown + " fee of " + std::to_string(shownFee) + " for " +
           std::to_string(shownVsize) + ", so the " + outrunning + " could be mined in place of a waiting " + shown;
}

}  // namespace

XmrBtcFeeBounds::Spends XmrBtcFeeBounds::Vsizes(int32_t coinType) {
    namespace b = velkor::core::swaps::bitcoin;
    namespace o = velkor::core::swaps::orvelle;
    const bool bitcoin = coinType == velkor::core::swaps::kBitcoinType;
    const auto size = [](const velkor::core::swaps::uint256_t& value) { return static_cast<uint64_t>(value); };
    return {size(bitcoin ? b::XmrBtcRedeemTxVsize() : o::XmrBtcRedeemTxVsize()),
            size(bitcoin ? b::XmrBtcCancelTxVsize() : o::XmrBtcCancelTxVsize()),
            size(bitcoin ? b::XmrBtcRefundTxVsize() : o::XmrBtcRefundTxVsize()),
            size(bitcoin ? b::XmrBtcPunishTxVsize() : o::XmrBtcPunishTxVsize())};
}

XmrBtcFeeBounds::Spends XmrBtcFeeBounds::FeesAt(uint64_t rate, const Spends& vsizes) {
    using velkor::core::bitcoin::CalculateTxFee;
    Spends fees{CalculateTxFee(rate, vsizes.redeem), CalculateTxFee(rate, vsizes.cancel),
                CalculateTxFee(rate, vsizes.refund), CalculateTxFee(rate, vsizes.punish)};
    // Each fee is rounded up on its own, so at one rate the larger cancel can come out a fraction
    // of a unit per byte above the redeem, which the peer refuses (and so would this side). The
    // spend that shows a key share pays at least the rate of the spend that could outrun it: a
    // unit or two more at most.
    const auto atLeastRateOf = [](uint64_t fee, uint64_t vsize, uint64_t otherFee, uint64_t otherVsize) {
        if (vsize == 0 || otherVsize == 0 || !PaysHigherRate(otherFee, otherVsize, fee, vsize)) {
            return fee;
        }
        // The least fee whose rate is no lower: otherFee * vsize / otherVsize, rounded up; fees
        // and sizes of real spends keep the product far inside 64 bits.
        return (otherFee * vsize + otherVsize - 1) / otherVsize;
    };
    fees.redeem = atLeastRateOf(fees.redeem, vsizes.redeem, fees.cancel, vsizes.cancel);
    fees.refund = atLeastRateOf(fees.refund, vsizes.refund, fees.punish, vsizes.punish);
    return fees;
}

uint64_t XmrBtcFeeBounds::Floor(uint64_t vsize, uint64_t ownRate) {
    const uint64_t rate = std::max(kMinRelayRate, Percent(ownRate, kFloorPercentOfEstimate));
    return velkor::core::bitcoin::CalculateTxFee(rate, vsize);
}

uint64_t XmrBtcFeeBounds::RedeemFloor(uint64_t vsize, uint64_t ownRate) {
    return velkor::core::bitcoin::CalculateTxFee(std::max(kMinRelayRate, ownRate), vsize);
}

bool XmrBtcFeeBounds::PaysHigherRate(uint64_t fee, uint64_t vsize, uint64_t otherFee, uint64_t otherVsize) {
    // fee / vsize > otherFee / otherVsize without a product of fees, which could overflow: the
    // whole parts first, then the remainders, whose products stay below vsize * otherVsize.
    if (vsize == 0 || otherVsize == 0) {
        return vsize == 0 && otherVsize != 0;
    }
    const uint64_t whole = fee / vsize;
    const uint64_t otherWhole = otherFee / otherVsize;
    if (whole != otherWhole) {
        return whole > otherWhole;
    }
    return (fee % vsize) * otherVsize > (otherFee % otherVsize) * vsize;
}

uint64_t XmrBtcFeeBounds::Ceiling(uint64_t value) {
    return Percent(value, kCeilingPercent);
}

uint64_t XmrBtcFeeBounds::LeastOutput() {
    return kDustLimit * kDustMargin;
}

std::optional<std::string> XmrBtcFeeBounds::Check(uint64_t locked, const Spends& fees, const Spends& vsizes,
                                                   uint64_t ownRate) {
    if (auto refusal = CheckSpend("redeem", fees.redeem, vsizes.redeem, locked, ownRate)) {
        return refusal;
    }
    if (auto refusal = CheckSpend("cancel", fees.cancel, vsizes.cancel, locked, ownRate)) {
        return refusal;
    }
    // Within its ceiling the cancel's fee is less than the lock.
    const uint64_t cancelOutput = locked - fees.cancel;
    if (auto refusal = CheckSpend("refund", fees.refund, vsizes.refund, cancelOutput, ownRate)) {
        return refusal;
    }
    if (auto refusal = CheckSpend("punish", fees.punish, vsizes.punish, cancelOutput, ownRate)) {
        return refusal;
    }
    // Bob's redeem shows his key share and the cancel spends the same output. Alice's refund shows
    // hers against Bob's punish, but she names both fees, and her own naming (every spend at one
    // rate) keeps the punish from outbidding the refund.
    return CheckOrder("cancel", fees.cancel, vsizes.cancel, "redeem", fees.redeem, vsizes.redeem);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
