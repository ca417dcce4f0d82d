#pragma once

#include "core/bitcoin/chain/Bytes.h"
#include "core/bitcoin/chain/ChainWork.h"

#include <array>
#include <cstdint>
#include <optional>

namespace velkor::core::bitcoin::chain {

// A proof-of-work target: a 256-bit unsigned number as 32 big-endian bytes, so that comparing two
// arrays compares the numbers.
using Target = std::array<uint8_t, 32>;

// The 80-byte header of a block of a BTC-like chain. Hashes are in internal byte order.
struct BlockHeader {
    int32_t version = 0;
    Hash32 previous{};
    Hash32 merkle_root{};
    uint32_t time = 0;
    uint32_t bits = 0;
    uint32_t nonce = 0;

    // The header of exactly 80 wire bytes; no value for any other length.
    static std::optional<BlockHeader> Parse(const Bytes& bytes);
    // The 80 wire bytes. Cannot fail.
    Bytes Serialize() const;
    // The block's hash (double SHA-256 of the wire bytes) in internal byte order. Cannot fail.
    Hash32 Hash() const;

    bool operator==(const BlockHeader& other) const = default;
};

// The target that compact bits stand for, decoded as consensus decodes them; no value when the
// bits are negative (sign bit with a non-zero mantissa), decode to zero, or overflow 256 bits.
std::optional<Target> TargetFromBits(uint32_t bits);

// The compact bits of a target, as consensus encodes them (the mantissa never has its sign bit
// set; precision below the top three bytes is lost). Cannot fail.
uint32_t BitsFromTarget(const Target& target);

// True when the hash, read as a little-endian 256-bit number, is at or below the target.
bool HashMeetsTarget(const Hash32& hash, const Target& target);

// The work of one block of this target: floor(2^256 / (target + 1)). Cannot fail.
ChainWork WorkFromTarget(const Target& target);

// The bits of the first block of a new retarget period: the last block's target times the actual
// timespan (clamped to a quarter and four times the target timespan) over the target timespan,
// capped at the limit. The arithmetic is unbounded, which matches consensus wherever its 256-bit
// product cannot overflow (every limit with its top bytes clear, as the main network's).
// Throws std::runtime_error("invalid bits") when the last bits or the limit do not decode, and
// ("invalid timespan") when the target timespan is not positive.
uint32_t RetargetBits(uint32_t lastBits, int64_t actualTimespan, int64_t targetTimespan, uint32_t powLimitBits);

}  // namespace velkor::core::bitcoin::chain
