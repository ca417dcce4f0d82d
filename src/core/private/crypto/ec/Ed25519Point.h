#pragma once

// Points of the twisted Edwards curve -x^2 + y^2 = 1 + d x^2 y^2 in the forms the arithmetic
// needs, with the operations between them. Everything here is constant time in the point values
// unless the name ends in Vartime; those take public points only.

#include "core/private/crypto/ec/Ed25519Field.h"

#include <array>
#include <cstdint>
#include <optional>

namespace velkor::core::monero::crypto {

// Projective (X:Y:Z), x = X/Z, y = Y/Z.
struct GeProjective {
    FieldElement X, Y, Z;
};

// Extended (X:Y:Z:T) with X*Y = Z*T.
struct GeExtended {
    FieldElement X, Y, Z, T;
};

// Completed ((X:Z),(Y:T)): the raw result of an addition or doubling.
struct GeCompleted {
    FieldElement X, Y, Z, T;
};

// An addend prepared for addition: (Y+X, Y-X, Z, 2d*T).
struct GeCached {
    FieldElement YplusX, YminusX, Z, T2d;
};

// An affine table entry: (y+x, y-x, 2d*x*y).
struct GePrecomputed {
    FieldElement yplusx, yminusx, xy2d;
};

using PointBytes = std::array<uint8_t, 32>;

GeExtended GeIdentity();
GePrecomputed GePrecomputedIdentity();

// Decodes a 32-byte encoding (y with the sign of x in bit 255). Empty when y is not below p,
// when no x exists, or when x = 0 comes with the sign bit set.
std::optional<GeExtended> GeDecodeVartime(const uint8_t* s);
PointBytes GeEncode(const GeExtended& p);
PointBytes GeEncode(const GeProjective& p);

GeCompleted GeAdd(const GeExtended& p, const GeCached& q);
GeCompleted GeSub(const GeExtended& p, const GeCached& q);
GeCompleted GeMixedAdd(const GeExtended& p, const GePrecomputed& q);
GeCompleted GeDouble(const GeProjective& p);
GeCompleted GeDouble(const GeExtended& p);

GeExtended GeToExtended(const GeCompleted& p);
GeProjective GeToProjective(const GeCompleted& p);
GeProjective GeToProjective(const GeExtended& p);
GeCached GeToCached(const GeExtended& p);
GePrecomputed GeToPrecomputed(const GeExtended& p);  // inverts Z: costly, meant for building tables

GeExtended GeAddPoints(const GeExtended& p, const GeExtended& q);
GeExtended GeNegate(const GeExtended& p);
// p = q when b is 1, unchanged when b is 0.
void GeCmov(GeExtended& p, const GeExtended& q, unsigned b);
void GeCmov(GePrecomputed& p, const GePrecomputed& q, unsigned b);

// The base point B of the curve.
const GeExtended& GeBasePoint();

// sum of scalars[k] * points[k], for scalars below 2^255 (32 bytes little-endian). Variable
// time: scalars and points must be public.
GeExtended GeMultiScalarMulVartime(const std::array<uint8_t, 32>* scalars, const GeExtended* points,
                                   int count);

// 1 when p is the identity (x = 0, y = 1).
bool GeIsIdentityVartime(const GeExtended& p);

}  // namespace velkor::core::monero::crypto
