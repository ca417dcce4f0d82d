#pragma once

#include "core/bitcoin/chain/Bytes.h"

#include <cstdint>

namespace velkor::core::bitcoin::chain {

// The consensus rules of a BTC-like network that a header chain checks, and the checkpoint it
// trusts instead of downloading everything before it.
struct HeaderChainParams {
    // The easiest target a header may claim, in compact bits.
    uint32_t pow_limit_bits = 0x1d00ffff;
    // Whether the difficulty follows the retarget rule. Without it, bits are checked only against
    // the limit (a regression test network, where every block may be mined at the limit). A test
    // network's exception for minimum-difficulty blocks after a 20-minute gap is not modelled, so
    // such a network runs without the rule.
    bool retarget = false;
    // Blocks per retarget period; between retargets a block's bits equal the previous block's.
    int64_t retarget_interval = 2016;
    // The time a period should take, in seconds; the actual time is measured from the first block
    // of the period to the last (one interval fewer than the period has, as consensus measures).
    int64_t target_timespan = 14 * 24 * 3600;
    // The first header the chain holds, trusted by its hash. On a network with the retarget rule
    // its height must be a multiple of the interval, so that every retarget after it finds the
    // first block of its period in the chain.
    int64_t checkpoint_height = 0;
    Hash32 checkpoint_hash{};

    // The main network's rules, from its genesis block. Cannot fail.
    static HeaderChainParams Main();
    // A regression test network's rules (easiest limit, no retarget), from its genesis block.
    // Cannot fail.
    static HeaderChainParams Regtest();
};

}  // namespace velkor::core::bitcoin::chain
