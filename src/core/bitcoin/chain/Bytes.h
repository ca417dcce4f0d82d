#pragma once

// Byte types shared by the Bitcoin primitives.

#include <array>
#include <cstdint>
#include <vector>

namespace velkor::core::bitcoin::chain {

using Bytes = std::vector<uint8_t>;
// A double-SHA-256 hash (transaction id, signature hash) in internal byte order.
using Hash32 = std::array<uint8_t, 32>;
// A RIPEMD-160 of SHA-256 (key and script hash).
using Hash20 = std::array<uint8_t, 20>;

}  // namespace velkor::core::bitcoin::chain
