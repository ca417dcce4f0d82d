#pragma once

// Typed static Solidity ABI values: each knows its type name and writes its bytes; a tuple of
// them written in 32-byte words is the argument block of a contract call.

#include <boost/multiprecision/cpp_int.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velkor::core::ethereum {

using boost::multiprecision::uint256_t;

// The value in lower-case hexadecimal, at least two digits and an even count, filled with zero
// digits in front up to `width` bytes (-1: no width; a longer text is never cut), byte pairs
// reversed when not big-endian.
std::string ToHex(const uint256_t& value, int width, bool bigEndian);

namespace solidity {

using ByteVector = std::vector<uint8_t>;

class AbstractType {
public:
    explicit AbstractType(std::string type) : type_(std::move(type)) {}
    virtual ~AbstractType() = default;

    // The ABI type name ("address", "uint256", "bytes32", ...).
    virtual std::string GetType() const { return type_; }
    // The value's bytes, most significant first when `bigEndian`.
    virtual ByteVector Encode(bool bigEndian) const = 0;
    // Encode, then zero bytes up to a multiple of `alignment` (in front when big-endian).
    virtual ByteVector EncodePadded(uint64_t alignment, bool bigEndian) const;
    // Zero bytes needed to bring `size` to a multiple of `alignment` (which must not be 0).
    virtual uint64_t PaddingSize(uint64_t alignment, uint64_t size) const;
    virtual void AppendPadding(uint64_t alignment, bool bigEndian, ByteVector& bytes) const;

protected:
    std::string type_;
};

// The value in 32-byte words.
ByteVector EncodeWords(bool bigEndian, const AbstractType& value);

}  // namespace solidity
}  // namespace velkor::core::ethereum
