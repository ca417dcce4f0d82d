/*
 * Holds an ABI address with its least significant byte first; all three constructors go through
 * Fill, and Encode reverses a copy for big-endian output.
 */
#include "core/ethereum/solidity/Address.h"

#include "app/utils/TextUtils.h"

#include <algorithm>
#include <stdexcept>

namespace velkor::core::ethereum::solidity {

// Text written most significant byte first needs `reversed` to match that stored order.
Address::Address(const std::string& hex, bool reversed) : AbstractType("address") {
    ByteVector bytes = velkor::utils::FromHex(hex);
    if (reversed) {
        std::reverse(bytes.begin(), bytes.end());
    }
    Fill(bytes);
}

Address::Address(const ByteVector& bytes) : AbstractType("address") { Fill(bytes); }

Address::Address(const AbstractType& value) : AbstractType("address") {
    ByteVector bytes = value.Encode(false);
    // In little-endian order the cut drops the high-order bytes, so a wider value keeps its low
    // end instead of throwing in Fill.
    bytes.resize(std::min<size_t>(bytes.size(), bytes_.size()));
    Fill(bytes);
}

void Address::Fill(const ByteVector& bytes) {
    if (bytes.size() > bytes_.size()) {
        throw std::runtime_error("invalid address");
    }
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

ByteVector Address::Encode(bool bigEndian) const {
    ByteVector out(bytes_.begin(), bytes_.end());
    if (bigEndian) {
        std::reverse(out.begin(), out.end());
    }
    return out;
}

}  // namespace velkor::core::ethereum::solidity
