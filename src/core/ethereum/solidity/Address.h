#pragma once

#include "core/ethereum/solidity/AbstractType.h"

#include <array>

namespace velkor::core::ethereum::solidity {

// "address": 20 bytes. Stored reversed when built with `reversed`, so that a big-endian Encode
// gives the bytes in text order.
class Address : public AbstractType {
public:
    // Throws std::runtime_error("invalid address") for more than 20 bytes.
    Address(const std::string& hex, bool reversed);
    explicit Address(const ByteVector& bytes);
    // The first 20 bytes of the value's little-endian encoding.
    explicit Address(const AbstractType& value);

    ByteVector Encode(bool bigEndian) const override;

private:
    void Fill(const ByteVector& bytes);
    std::array<uint8_t, 20> bytes_{};
};

}  // namespace velkor::core::ethereum::solidity
