// RLP as nodes and swap peers hand it over (raw transactions, replies): whatever the strict reader
// takes must encode back to the very same bytes.

#include "FuzzSupport.h"

#include "core/ethereum/aleth/RLP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const dev::bytes bytes(data, data + size);
    const auto item = dev::decodeRLP(bytes);
    if (!item) {
        return 0;
    }
    FUZZ_CHECK(dev::encodeRLP(*item) == bytes);
    return 0;
}
