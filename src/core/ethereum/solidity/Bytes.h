#pragma once

#include "core/ethereum/solidity/AbstractType.h"

namespace velkor::core::ethereum::solidity {

// "bytesN" for N from 1 to 32: the data followed by zero bytes up to N.
class Bytes : public AbstractType {
public:
    // Throws std::runtime_error("invalid size") for N outside 1..32 or data longer than N.
    Bytes(uint64_t size, const ByteVector& data);

    // The N bytes, reversed when big-endian.
    ByteVector Encode(bool bigEndian) const override;

private:
    ByteVector bytes_;
};

}  // namespace velkor::core::ethereum::solidity
