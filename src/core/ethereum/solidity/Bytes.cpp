/*
 * Keeps a fixed-size byte value: the constructor checks the size and pads the data, and Encode
 * returns a copy in either order.
 */
#include "core/ethereum/solidity/Bytes.h"

#include <algorithm>
#include <stdexcept>

namespace velkor::core::ethereum::solidity {

Bytes::Bytes(uint64_t size, const ByteVector& data) : AbstractType("bytes" + std::to_string(size)) {
    if (size < 1 || size > 32 || data.size() > size) {
        throw std::runtime_error("invalid size");
    }
    bytes_ = data;
    // Padding goes at the end: size 4 with ab cd is kept as ab cd 00 00, which big-endian turns
    // into 00 00 cd ab.
    bytes_.resize(size, 0);
}

ByteVector Bytes::Encode(bool bigEndian) const {
    ByteVector out = bytes_;
    if (bigEndian) {
        std::reverse(out.begin(), out.end());
    }
    return out;
}

}  // namespace velkor::core::ethereum::solidity
