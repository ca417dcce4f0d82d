#pragma once

// Secp256k1 scalars and points for the swaps: random scalars, reduction, point conversions.
// Scalars are 32 bytes little-endian and reversed at every hand-over to the curve libraries;
// points are 33-byte compressed. Failures throw std::runtime_error with a short text that
// never carries key material.

#include "core/private/crypto/ec/Secp256k1Helper.h"

#include <string>
#include <vector>

namespace velkor::core::crypto::bignum {
class BigInt;  // core/private/crypto/ec/BigInt.h, which brings the costly multiprecision headers
}

namespace velkor::core::crypto::ec::secp256k1 {

// The group order n, built on first use and read-only afterwards.
const bignum::BigInt& GroupOrder();

// A secret scalar from 1 to n - 1 drawn from the system generator, in constant time. Throws
// "scalar is zero" only if the generator keeps producing multiples of n.
Scalar GenerateRandomScalar();

// The 32 bytes (big-endian when `bigEndianInput`, else little-endian) modulo n, little-endian.
// The bytes may be secret: constant time apart from the refusal. Throws "scalar is zero" for a
// multiple of n.
Scalar ReduceScalar(const std::array<uint8_t, 32>& bytes, bool bigEndianInput);

// 65-byte uncompressed form of a compressed point. Throws as Secp256k1Helper's constructor.
UncompressedPoint DecompressPoint(const Point& point);

// 66 lower-case hex digits, bytes in reverse order when asked.
std::string PointToHex(const Point& point, bool reversed);

// Point from hex text (see PointFromBytes). Throws "invalid data size" beyond 66 digits.
Point PointFromHex(const std::string& hex, bool reversed);

// Up to 33 bytes, zero-extended; reversed input lands reversed at the start. Throws
// "invalid data size" beyond 33 bytes. No curve check.
Point PointFromBytes(const std::vector<uint8_t>& bytes, bool reversed);

// The same 33 bytes, reversed when asked.
Point ToPoint(const Point& point, bool reversed);

// The 32 bytes, reversed when asked.
std::vector<uint8_t> ScalarToBytes(const Scalar& scalar, bool reversed);

// True when the 33 bytes differ anywhere.
bool PointsDiffer(const Point& a, const Point& b);

}  // namespace velkor::core::crypto::ec::secp256k1
