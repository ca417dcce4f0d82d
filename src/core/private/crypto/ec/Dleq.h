#pragma once

// Cross-curve discrete-log-equality proofs for the swaps: one secret behind an ed25519 point
// and a secp256k1 point. Failures are answered with false, never thrown.

#include <array>
#include <cstdint>
#include <vector>

namespace velkor::core::crypto::dleq {

// Draws a fresh secret (32 bytes little-endian, below 2^252; secret) and its proof; both
// vectors are replaced. False when no proof could be made.
bool Prove(std::vector<uint8_t>& proof, std::vector<uint8_t>& secret);

// True when `proof` is a valid proof; then `ed25519Point` and `secp256k1Point` receive the two
// points it binds. A proof of the wrong length is false without being read. On false both
// outputs are left untouched.
bool Verify(const std::vector<uint8_t>& proof, std::array<uint8_t, 32>& ed25519Point,
            std::array<uint8_t, 33>& secp256k1Point);

}  // namespace velkor::core::crypto::dleq
