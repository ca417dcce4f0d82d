/*
 * Provides hexadecimal text for integers and the padding that brings encoded ABI values to whole
 * words. EncodeWords calls EncodePadded, which takes the bytes from the subclass's Encode and lets
 * AppendPadding add the zeros.
 */
#include "core/ethereum/solidity/AbstractType.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace velkor::core::ethereum {

// For example, 0xabc with width 4 becomes "0abc", then "00000abc", and in little-endian order
// "bc0a0000". The digit count must be even before the reversal, which moves whole pairs.
std::string ToHex(const uint256_t& value, int width, bool bigEndian) {
    std::ostringstream stream;
    stream << std::hex << std::nouppercase << value;
    std::string digits = stream.str();
    if (digits.size() % 2 != 0) {
        digits.insert(digits.begin(), '0');
    }
    if (width > 0 && digits.size() < static_cast<size_t>(width) * 2) {
        digits.insert(0, static_cast<size_t>(width) * 2 - digits.size(), '0');
    }
    if (!bigEndian) {
        std::string reversed;
        for (size_t i = digits.size(); i >= 2; i -= 2) {
            reversed.append(digits, i - 2, 2);
        }
        digits = reversed;
    }
    return digits;
}

namespace solidity {

ByteVector AbstractType::EncodePadded(uint64_t alignment, bool bigEndian) const {
    ByteVector bytes = Encode(bigEndian);
    AppendPadding(alignment, bigEndian, bytes);
    return bytes;
}

uint64_t AbstractType::PaddingSize(uint64_t alignment, uint64_t size) const {
    if (alignment == 0) {
        throw std::invalid_argument("alignment 0");
    }
    // With alignment 32, a size of 20 needs 12 bytes, while 64 and 0 need none.
    return size % alignment == 0 ? 0 : alignment - size % alignment;
}

void AbstractType::AppendPadding(uint64_t alignment, bool bigEndian, ByteVector& bytes) const {
    const uint64_t padding = PaddingSize(alignment, bytes.size());
    // The zeros go on the most significant side in either byte order, so the number stays the
    // same.
    bytes.insert(bigEndian ? bytes.begin() : bytes.end(), padding, 0);
}

ByteVector EncodeWords(bool bigEndian, const AbstractType& value) { return value.EncodePadded(32, bigEndian); }

}  // namespace solidity
}  // namespace velkor::core::ethereum
