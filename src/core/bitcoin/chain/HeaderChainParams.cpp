/*
 * Builds the rule sets for the main network and for a regression test network. Both start from
 * their genesis block at height 0 and keep the default retarget interval and timespan, so height 0
 * satisfies the multiple-of-interval rule.
 */
#include "core/bitcoin/chain/HeaderChainParams.h"

#include "core/bitcoin/chain/OutPoint.h"

namespace velkor::core::bitcoin::chain {

HeaderChainParams HeaderChainParams::Main() {
    HeaderChainParams params;
    params.pow_limit_bits = 0x1d00ffff;
    params.retarget = true;
    params.checkpoint_height = 0;
    // The literal is in display order and HashFromHex reverses it; its 64 hex digits guarantee
    // that there is a value to dereference.
    params.checkpoint_hash = *HashFromHex("000000000019d6689c085ae165831e934ff763ae46a2a6c172b3f1b60a8ce26f");
    return params;
}

HeaderChainParams HeaderChainParams::Regtest() {
    HeaderChainParams params;
    params.pow_limit_bits = 0x207fffff;
    params.retarget = false;
    params.checkpoint_height = 0;
    params.checkpoint_hash = *HashFromHex("0f9188f13cb7b2c71f2a335e3a4fc328bf5beb436012afca590b1a11466e2206");
    return params;
}

}  // namespace velkor::core::bitcoin::chain
