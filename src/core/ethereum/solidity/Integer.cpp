/*
 * Writes a 256-bit number as 32 bytes in either byte order.
 */
#include "core/ethereum/solidity/Integer.h"

namespace velkor::core::ethereum::solidity {

Integer::Integer(const uint256_t& value) : AbstractType("uint256"), value_(value) {}

ByteVector Integer::Encode(bool bigEndian) const {
    ByteVector out(32);
    for (size_t i = 0; i < 32; ++i) {
        const auto byte = static_cast<uint8_t>(value_ >> (8 * i));
        // Byte i counts from the least significant end: for 0x0102, i = 0 gives 02, which lands in
        // out[31] when big-endian.
        out[bigEndian ? 31 - i : i] = byte;
    }
    return out;
}

}  // namespace velkor::core::ethereum::solidity
