/*
 * Adds big-endian 256-bit numbers byte by byte and prints them as hex.
 */
#include "core/bitcoin/chain/ChainWork.h"

#include "app/utils/TextUtils.h"

namespace velkor::core::bitcoin::chain {

std::string ChainWork::ToHex() const { return velkor::utils::ToHex(velkor::utils::Bytes(value_.begin(), value_.end())); }

ChainWork ChainWork::operator+(const ChainWork& other) const {
    ChainWork sum;
    unsigned carry = 0;
    // Runs from the last, least significant byte: 0xff + 0x01 gives 0x100, which stores 00 and
    // carries 1 into the byte before it.
    for (size_t i = value_.size(); i-- > 0;) {
        const unsigned digit = unsigned(value_[i]) + unsigned(other.value_[i]) + carry;
        sum.value_[i] = uint8_t(digit & 0xff);
        carry = digit >> 8;
    }
    if (carry != 0) {
        sum.value_.fill(0xff);
    }
    return sum;
}

ChainWork& ChainWork::operator+=(const ChainWork& other) {
    *this = *this + other;
    return *this;
}

}  // namespace velkor::core::bitcoin::chain
