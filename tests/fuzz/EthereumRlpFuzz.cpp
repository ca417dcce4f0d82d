// RLP as nodes and swap peers hand it over (raw transactions, replies): whatever the strict reader
// takes must encode back to the very same bytes.

#include "FuzzSupport.h"

#include "core/ethereum/aleth/RLP.h"

namespace velkor::fuzz::ethereum_rlp_fuzz {

VELKOR_FUZZ_TARGET(ethereum_rlp) {
    const dev::bytes bytes(data, data + size);
    const auto item = dev::decodeRLP(bytes);
    if (!item) {
        return 0;
    }
    FUZZ_CHECK(dev::encodeRLP(*item) == bytes);
    return 0;
}
}  // namespace velkor::fuzz::ethereum_rlp_fuzz
