#pragma once

#include "core/ethereum/solidity/AbstractType.h"

#include <memory>
#include <vector>

namespace velkor::core::ethereum::solidity {

// "tuple": members written one after the other, each padded on its own.
class Tuple : public AbstractType {
public:
    template <typename... Values>
    explicit Tuple(const Values&... values) : AbstractType("tuple") {
        (members_.push_back(std::make_shared<Values>(values)), ...);
    }

    ByteVector Encode(bool bigEndian) const override;
    ByteVector EncodePadded(uint64_t alignment, bool bigEndian) const override;

protected:
    std::vector<std::shared_ptr<AbstractType>> members_;
};

// A struct argument of a contract function: encoded as its tuple.
class Struct : public Tuple {
public:
    template <typename... Values>
    explicit Struct(const Values&... values) : Tuple(values...) {}
};

// The call data of a contract call: the selector of `name` and the arguments' types, then the
// arguments in 32-byte words.
ByteVector EncodeCall(const std::string& name, const Tuple& arguments, const std::string& argumentTypes);

}  // namespace velkor::core::ethereum::solidity
