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
    const uint64_t floor = XmrBtcFeeBounds::Floor(vsize, ownRate);
    if (fee < floor) {
        return what + " is below its floor of " + std::to_string(floor) + " (" + std::to_string(vsize) +
               " virtual bytes at the relay rate or " + std::to_string(XmrBtcFeeBounds::kFloorPercentOfEstimate) +
               "% of this wallet's fee estimate)";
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
    return {CalculateTxFee(rate, vsizes.redeem), CalculateTxFee(rate, vsizes.cancel),
            CalculateTxFee(rate, vsizes.refund), CalculateTxFee(rate, vsizes.punish)};
}

uint64_t XmrBtcFeeBounds::Floor(uint64_t vsize, uint64_t ownRate) {
    const uint64_t rate = std::max(kMinRelayRate, Percent(ownRate, kFloorPercentOfEstimate));
    return velkor::core::bitcoin::CalculateTxFee(rate, vsize);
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
    return CheckSpend("punish", fees.punish, vsizes.punish, cancelOutput, ownRate);
}

}  // namespace velkor::core::statemachine::swaps::coinswap::v1
