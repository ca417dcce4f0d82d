#pragma once

// Point operations over libsecp256k1's public interface. Functions marked Vartime take public
// scalars only; the others are constant time in the scalar. An empty result stands for the
// point at infinity or a refused input.

#include "core/private/crypto/ec/Secp256k1Scalar.h"

#include <secp256k1.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace velkor::core::crypto::ec::secp256k1 {

using PointBytes33 = std::array<uint8_t, 33>;

// A compressed point; empty when the bytes are not a point or are not the canonical encoding.
std::optional<secp256k1_pubkey> ParseCompressed(const secp256k1_context* ctx, const uint8_t* bytes);
PointBytes33 SerializeCompressed(const secp256k1_context* ctx, const secp256k1_pubkey& point);

// scalar * G; empty for zero.
std::optional<secp256k1_pubkey> MulGenerator(const secp256k1_context* ctx, const Secp256k1Scalar& scalar);
// scalar * point in constant time; empty for zero.
std::optional<secp256k1_pubkey> MulPoint(const secp256k1_context* ctx, const secp256k1_pubkey& point,
                                         const Secp256k1Scalar& scalar);
// scalar * point for a public scalar; empty for zero.
std::optional<secp256k1_pubkey> MulPointVartime(const secp256k1_context* ctx, const secp256k1_pubkey& point,
                                                const Secp256k1Scalar& scalar);
// The sum of the points; empty when it is the point at infinity.
std::optional<secp256k1_pubkey> SumPoints(const secp256k1_context* ctx,
                                          std::initializer_list<const secp256k1_pubkey*> points);
std::optional<secp256k1_pubkey> SumPoints(const secp256k1_context* ctx, const secp256k1_pubkey* const* points,
                                          size_t count);
secp256k1_pubkey NegatePoint(const secp256k1_context* ctx, const secp256k1_pubkey& point);
// target = ifSet where mask is all ones, unchanged where it is zero; no branch on the mask.
void SelectPoint(uint64_t mask, const secp256k1_pubkey& ifSet, secp256k1_pubkey& target);

// The scalar's x coordinate of a compressed point, reduced modulo n.
Secp256k1Scalar XCoordinateScalar(const PointBytes33& point);

}  // namespace velkor::core::crypto::ec::secp256k1
