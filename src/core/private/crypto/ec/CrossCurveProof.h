#pragma once

// A proof that one secret x stands behind an ed25519 point x*B and a secp256k1 point x*G,
// without revealing x. The prover draws x itself, below 2^252, so x is a valid scalar on both
// curves and means the same number on each. The design and why it is sound are described in
// docs/cross-curve-proof.md.

#include <cstddef>

extern "C" {

// The byte length of every proof.
int ed25519_secp256k1_proof_size(void);

// Draws a fresh secret and proves it. Writes the secret (32 bytes, little-endian; secret) and the
// proof (ed25519_secp256k1_proof_size() bytes). Returns 1 on success and 0 on failure (no usable
// randomness, or one of the negligible-probability degenerate draws); on failure the buffers hold
// zeros.
int ed25519_secp256k1_prove(unsigned char* proof, unsigned char* secret);

// Checks a proof of `proof_length` bytes. A proof of any other length than the proof size is
// refused without being read. On success writes the 32-byte ed25519 point and then the 33-byte
// compressed secp256k1 point proved (65 bytes) to `points` and returns 1; otherwise returns 0
// and leaves `points` untouched.
int ed25519_secp256k1_verify(const unsigned char* proof, size_t proof_length, unsigned char* points);
}
