/*
 * Pairs the guards of a swap's two keys with copies of their derivation paths, so the paths
 * outlive the guards.
 */
#include "core/swaps/coinswap/SwapKeys.h"

#include "core/hdwallet/IKeyGuard.h"
#include "core/hdwallet/KeyData.h"

#include <utility>

namespace velkor::core::swaps::coinswap {

namespace {

hdwallet::DerivationPath PathOf(const SwapKeys::GuardPtr& guard) {
    return guard ? guard->GetKeyData()->path : hdwallet::DerivationPath();
}

// Held keys compare by their key data; no key on both sides is equal.
bool SameKey(const SwapKeys::GuardPtr& a, const SwapKeys::GuardPtr& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return *a->GetKeyData() == *b->GetKeyData();
}

}  // namespace

// The paths are read from the members, as the parameters are already moved from. This needs the
// guards declared before the paths in the class, since members are initialized in declaration
// order.
SwapKeys::SwapKeys(GuardPtr redeem, GuardPtr refund)
    : redeem_key(std::move(redeem)),
      refund_key(std::move(refund)),
      htlc_redeem_path(PathOf(redeem_key)),
      htlc_refund_path(PathOf(refund_key)) {}

bool SwapKeys::IsValid() const {
    return redeem_key && refund_key && htlc_redeem_path.IsValid() && htlc_refund_path.IsValid();
}

void SwapKeys::Release() {
    redeem_key.reset();
    refund_key.reset();
}

bool SwapKeys::operator==(const SwapKeys& other) const {
    if (htlc_redeem_path != other.htlc_redeem_path || htlc_refund_path != other.htlc_refund_path) {
        return false;
    }
    // With a redeem key held here, the refund keys are not compared beyond their paths. A released
    // copy therefore differs from one that still holds its redeem key, though their paths match.
    if (redeem_key) {
        return SameKey(redeem_key, other.redeem_key);
    }
    if (other.redeem_key) {
        return false;
    }
    return SameKey(refund_key, other.refund_key);
}

}  // namespace velkor::core::swaps::coinswap
