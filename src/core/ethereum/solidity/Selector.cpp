/*
 * Derives a function's four-byte selector from the Keccak-256 digest of its signature and writes
 * it out. The packing in FromSignature and the shifts in Encode must stay mirror images.
 */
#include "core/ethereum/solidity/Selector.h"

#include "core/private/crypto/Crypto.h"

namespace velkor::core::ethereum::solidity {

Selector::Selector(uint32_t value) : AbstractType("selector"), value_(value) {}

Selector Selector::FromSignature(const std::string& signature) {
    const auto digest = velkor::core::crypto::Keccak256(signature);
    // A digest starting a9 05 9c bb becomes 0xbb9c05a9, which Encode(false) writes as a9 05 9c bb
    // again.
    return Selector(static_cast<uint32_t>(digest[0]) | static_cast<uint32_t>(digest[1]) << 8 |
                    static_cast<uint32_t>(digest[2]) << 16 | static_cast<uint32_t>(digest[3]) << 24);
}

ByteVector Selector::Encode(bool bigEndian) const {
    ByteVector out(4);
    for (size_t i = 0; i < 4; ++i) {
        out[bigEndian ? 3 - i : i] = static_cast<uint8_t>(value_ >> (8 * i));
    }
    return out;
}

}  // namespace velkor::core::ethereum::solidity
