#pragma once

// Arithmetic modulo the group order l = 2^252 + 27742317777372353535851937790883648493 on
// 32-byte little-endian scalars. Constant time in the scalar values.

#include <array>
#include <cstdint>

namespace velkor::core::monero::crypto {

using ScalarBytes = std::array<uint8_t, 32>;

// True when s < l (a reduced scalar). The comparison never branches on s.
bool ScIsReduced(const uint8_t* s);

// The 64-byte little-endian value s modulo l.
ScalarBytes ScReduce64(const uint8_t* s);

// (a * b + c) mod l. Each input must be below 2^253 (any reduced scalar or 252-bit value).
ScalarBytes ScMulAdd(const ScalarBytes& a, const ScalarBytes& b, const ScalarBytes& c);

// -a mod l for a reduced a.
ScalarBytes ScNegate(const ScalarBytes& a);

// The scalar l - 1 (that is, -1 mod l).
const ScalarBytes& ScMinusOne();

}  // namespace velkor::core::monero::crypto
