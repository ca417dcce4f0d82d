#pragma once

// Ed25519 keys as fixed 32-byte values: conversions to and from bytes and hex, comparison,
// addition and public points. Scalars are little-endian; a `reversed` flag turns the big-endian
// order of other chains and peers into the key order and back. Failures throw
// std::runtime_error with a short text that never carries key material.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velkor::core::crypto {

// 64 lower-case hex digits of the 32 bytes, last byte first when `reversed`. May hold secrets:
// the caller decides where the text goes.
std::string BytesToHex(const std::array<uint8_t, 32>& bytes, bool reversed);

}  // namespace velkor::core::crypto

namespace velkor::core::crypto::ed25519 {

using Key = std::array<uint8_t, 32>;

// True when the 32 bytes differ anywhere. Constant time: keys may be secret.
bool KeysDiffer(const Key& a, const Key& b);

// Encoded sum of two encoded points (public). Throws "add failed" when either does not decode.
Key AddPoints(const Key& a, const Key& b);

// (a + b) mod l of two secret scalars. Throws "add failed" when either is not below l.
Key AddScalars(const Key& a, const Key& b);

// The 32 bytes (reversed first when asked) read little-endian and reduced modulo l. Secret.
Key ReduceScalar(const Key& key, bool reversed);

// KeyFromBytes then ReduceScalar. Throws "invalid data size" beyond 32 bytes.
Key ReduceScalarFromBytes(const std::vector<uint8_t>& bytes, bool reversed);

// The same 32 bytes, reversed when asked.
Key ToKey(const std::array<uint8_t, 32>& bytes, bool reversed);

// Up to 32 bytes made into a key, zero-extended; reversed input lands reversed at the start.
// Throws "invalid data size" beyond 32 bytes.
Key KeyFromBytes(const std::vector<uint8_t>& bytes, bool reversed);

// KeyFromBytes of the text's bytes. Throws "invalid data size" beyond 64 hex digits.
Key KeyFromHex(const std::string& hex, bool reversed);

// Encoded public point of a secret scalar: scalar times the base point, in constant time.
// Throws "failed to convert scalar to point" when the scalar is not below l.
Key ScalarToPoint(const Key& scalar);

// 64 lower-case hex digits of the key, reversed when asked.
std::string KeyToHex(const Key& key, bool reversed);

// The 32 bytes, reversed when asked.
std::vector<uint8_t> KeyToBytes(const Key& key, bool reversed);

}  // namespace velkor::core::crypto::ed25519
