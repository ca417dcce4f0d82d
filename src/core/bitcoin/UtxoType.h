#pragma once

#include <cstdint>

namespace velkor::core::bitcoin {

// The standard output script templates: the kind of an unspent output, and what a script is
// recognised as. The enumerator names are the stored texts.
enum class UtxoType : uint32_t {
    NONSTANDARD = 0,
    PUBKEY = 1,
    PUBKEYHASH = 2,
    SCRIPTHASH = 3,
    MULTISIG = 4,
    NULL_DATA = 5,
    WITNESS_V0_SCRIPTHASH = 6,
    WITNESS_V0_KEYHASH = 7,
    WITNESS_V1_TAPROOT = 8,
    WITNESS_UNKNOWN = 9,
};

}  // namespace velkor::core::bitcoin
