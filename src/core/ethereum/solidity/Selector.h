#pragma once

#include "core/ethereum/solidity/AbstractType.h"

namespace velkor::core::ethereum::solidity {

// A function selector: four bytes. FromSignature reads the digest's first four bytes least
// significant first, so that Encode(false) gives them back in digest order.
class Selector : public AbstractType {
public:
    explicit Selector(uint32_t value);

    // The selector of a signature text such as "transfer(address,uint256)".
    static Selector FromSignature(const std::string& signature);

    ByteVector Encode(bool bigEndian) const override;

private:
    uint32_t value_;
};

}  // namespace velkor::core::ethereum::solidity
