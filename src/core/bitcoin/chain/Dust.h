#pragma once

#include "core/bitcoin/chain/Script.h"

#include <cstdint>

namespace velkor::core::bitcoin::chain {

// The smallest value that nodes relay in an output locked by `script`. Below it the output is
// dust: spending it would cost more than it holds at the dust relay fee of 3 units per virtual
// byte, counted over the output and a typical input that spends it (a witness input's signature
// and key at a quarter of their bytes). That makes 546 for a key hash, 540 for a script hash, 294
// for a witness key hash and 330 for a witness script hash or a taproot key. A transaction with
// such an output is refused by the network however high its fee.
uint64_t DustThreshold(const Script& script);

}  // namespace velkor::core::bitcoin::chain
