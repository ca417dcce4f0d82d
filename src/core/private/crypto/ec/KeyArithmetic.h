#pragma once

// The ed25519 operations on Monero keys: secret scalars modulo the group order l and encoded
// public points. Each returns a success flag and writes its output only on success.

#include <array>
#include <cstdint>

namespace velkor::core::monero::crypto {

using Bytes32 = std::array<uint8_t, 32>;

// out = (a + b) mod l. False when a or b is not below l. a and b may be secret; constant time.
bool ScalarAdd(const Bytes32& a, const Bytes32& b, Bytes32& out);

// out = encoding of A + B. False when a or b does not decode to a curve point. Public inputs
// (variable time); no subgroup check, the identity and small-order points are accepted.
bool PointAdd(const Bytes32& a, const Bytes32& b, Bytes32& out);

// s = s mod l, s read as any 256-bit little-endian value. Always true. s may be secret.
bool ScalarReduce(Bytes32& s);

// out = encoding of s * B. False when s is not below l. s is secret; constant time.
bool ScalarToPoint(const Bytes32& s, Bytes32& out);

}  // namespace velkor::core::monero::crypto
