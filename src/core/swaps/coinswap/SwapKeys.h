#pragma once

// The two keys a swap holds for its hash-time-locked contract. The guards keep the keys reserved
// while the swap runs and are never stored; after a restart only the paths come back, and the
// swap takes new guards for them by path.

#include "core/hdwallet/DerivationPath.h"

#include <memory>

namespace velkor::core::hdwallet {
class IKeyGuard;
}

namespace velkor::core::swaps::coinswap {

struct SwapKeys {
    using GuardPtr = std::shared_ptr<hdwallet::IKeyGuard>;

    SwapKeys() = default;
    // Copies each guard's key path; a missing guard gives an empty path.
    SwapKeys(GuardPtr redeem, GuardPtr refund);

    // Both guards present and both paths valid.
    bool IsValid() const;
    // Drops both guards (the paths stay); the keys are released once no other copy holds them.
    void Release();

    // Paths equal; then the redeem keys decide when this side holds one, otherwise the refund keys
    // (a key missing on both sides counts as equal).
    bool operator==(const SwapKeys& other) const;

    GuardPtr redeem_key;
    GuardPtr refund_key;
    hdwallet::DerivationPath htlc_redeem_path;
    hdwallet::DerivationPath htlc_refund_path;
};

}  // namespace velkor::core::swaps::coinswap
