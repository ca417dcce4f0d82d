/*
 * Turns the C proof calls into functions on vectors and arrays, sizing each buffer beforehand and
 * mapping the 1 or 0 result to a bool.
 */
#include "core/private/crypto/ec/Dleq.h"

#include "core/private/crypto/ec/CrossCurveProof.h"

#include <algorithm>

namespace velkor::core::crypto::dleq {

bool Prove(std::vector<uint8_t>& proof, std::vector<uint8_t>& secret) {
    const int size = ed25519_secp256k1_proof_size();
    proof.assign(static_cast<size_t>(size), 0);
    secret.assign(32, 0);
    return ed25519_secp256k1_prove(proof.data(), secret.data()) != 0;
}

bool Verify(const std::vector<uint8_t>& proof, std::array<uint8_t, 32>& ed25519Point,
            std::array<uint8_t, 33>& secp256k1Point) {
    // The check writes into this local buffer, so the caller's arrays change only after it has
    // passed.
    std::array<uint8_t, 65> points{};
    if (ed25519_secp256k1_verify(proof.data(), proof.size(), points.data()) == 0) {
        return false;
    }
    std::copy_n(points.begin(), 32, ed25519Point.begin());
    std::copy_n(points.begin() + 32, 33, secp256k1Point.begin());
    return true;
}

}  // namespace velkor::core::crypto::dleq
