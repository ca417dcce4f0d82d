#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace velkor::core::bitcoin::chain {

// Expected number of hashes behind a header or a chain of headers: a 256-bit unsigned number kept
// as 32 big-endian bytes, so that the array's ordering is the numeric ordering and no big-number
// library leaks into the headers that include this one.
class ChainWork {
public:
    using Number = std::array<uint8_t, 32>;

    ChainWork() = default;
    explicit ChainWork(const Number& bigEndian) : value_(bigEndian) {}

    // The 32 big-endian bytes of the number. Cannot fail.
    const Number& BigEndian() const { return value_; }
    // 64 lower-case hex digits, most significant first. Cannot fail.
    std::string ToHex() const;

    // The sum, saturating at 2^256 - 1: no chain of real headers comes near it, and a saturated
    // sum can only tie, never wrap round to look lighter than it is.
    ChainWork operator+(const ChainWork& other) const;
    ChainWork& operator+=(const ChainWork& other);

    auto operator<=>(const ChainWork& other) const = default;

private:
    Number value_{};
};

}  // namespace velkor::core::bitcoin::chain
