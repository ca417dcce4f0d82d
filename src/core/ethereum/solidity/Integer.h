#pragma once

#include "core/ethereum/solidity/AbstractType.h"

namespace velkor::core::ethereum::solidity {

// "uint256".
class Integer : public AbstractType {
public:
    explicit Integer(const uint256_t& value);

    // 32 bytes, most significant first when big-endian.
    ByteVector Encode(bool bigEndian) const override;

private:
    uint256_t value_;
};

}  // namespace velkor::core::ethereum::solidity
