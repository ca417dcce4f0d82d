/*
 * Decodes, encodes, adds and multiplies curve points by passing them through several coordinate
 * forms. An addition takes an extended point and a prepared addend, a doubling takes a projective
 * point, and both give a completed point, which must be converted before the next step. Conversion
 * to projective is one multiplication cheaper and suffices ahead of a doubling, while an addition
 * needs the extended form for its T. The multi-scalar routine at the end ties these together,
 * recoding its scalars into sparse signed digits to save additions.
 */
#include "core/private/crypto/ec/Ed25519Point.h"

#include <cstring>
#include <vector>

namespace velkor::core::monero::crypto {

GeExtended GeIdentity() {
    return GeExtended{FeZero(), FeOne(), FeOne(), FeZero()};
}

// The neutral point x = 0, y = 1 gives y+x = y-x = 1 and 2d*x*y = 0.
GePrecomputed GePrecomputedIdentity() {
    return GePrecomputed{FeOne(), FeOne(), FeZero()};
}

std::optional<GeExtended> GeDecodeVartime(const uint8_t* s) {
    const FieldElement y = FeFromBytes(s);
    // A y of p or more has a second, non-canonical encoding: refuse it so that every point has
    // exactly one accepted encoding.
    const auto canonical = FeToBytes(y);
    // The last byte is compared without its top bit, which holds the sign of x. An encoding of p +
    // 1, for example, reads back as 1 and is refused.
    if (std::memcmp(canonical.data(), s, 31) != 0 || canonical[31] != (s[31] & 0x7F)) {
        return std::nullopt;
    }
    // The curve equation solved for x gives x^2 = u / v with u = y^2 - 1 and v = d*y^2 + 1.
    const FieldElement y2 = FeSquare(y);
    const FieldElement u = FeSub(y2, FeOne());
    const FieldElement v = FeAdd(FeMul(y2, FeConstD()), FeOne());
    const FieldElement v3 = FeMul(FeSquare(v), v);
    const FieldElement v7 = FeMul(FeSquare(v3), v);
    // The candidate root u * v^3 * (u * v^7)^((p-5)/8) combines division and square root in one
    // exponentiation.
    FieldElement x = FeMul(FeMul(u, v3), FePow22523(FeMul(u, v7)));

    const FieldElement vxx = FeMul(v, FeSquare(x));
    // v * x^2 equals u when the candidate is right and -u when it is off by a factor sqrt(-1),
    // which the multiplication below repairs. Anything else means u / v has no square root, so no
    // point has this y.
    if (FeIsNonZero(FeSub(vxx, u))) {
        if (FeIsNonZero(FeAdd(vxx, u))) {
            return std::nullopt;
        }
        x = FeMul(x, FeConstSqrtM1());
    }
    const int sign = s[31] >> 7;
    // As p is odd, x and p - x differ in parity, so negation corrects the sign. Zero is its own
    // negative and cannot take a set sign bit.
    if (FeIsNegative(x) != sign) {
        if (!FeIsNonZero(x)) {
            return std::nullopt;
        }
        x = FeNeg(x);
    }
    return GeExtended{x, y, FeOne(), FeMul(x, y)};
}

PointBytes GeEncode(const GeProjective& p) {
    const FieldElement recip = FeInvert(p.Z);
    const FieldElement x = FeMul(p.X, recip);
    const FieldElement y = FeMul(p.Y, recip);
    PointBytes s = FeToBytes(y);
    // FeToBytes leaves bit 255 clear, so the XOR simply places the sign of x there.
    s[31] ^= static_cast<uint8_t>(FeIsNegative(x) << 7);
    return s;
}

PointBytes GeEncode(const GeExtended& p) {
    return GeEncode(GeToProjective(p));
}

namespace {

// Unified addition of p and an addend given as (y+x, y-x, 2d*t) with 2*Z1*Z2 already formed.
GeCompleted AddCore(const GeExtended& p, const FieldElement& yplusx, const FieldElement& yminusx,
                    const FieldElement& t2d, const FieldElement& zz2) {
    GeCompleted r;
    // The products expand to b - a = 2(X1*Y2 + Y1*X2) and b + a = 2(Y1*Y2 + X1*X2). The factor 2
    // appears in zz2 and c as well, so it cancels in X/Z and Y/T.
    const FieldElement a = FeMul(FeSub(p.Y, p.X), yminusx);
    const FieldElement b = FeMul(FeAdd(p.Y, p.X), yplusx);
    const FieldElement c = FeMul(t2d, p.T);
    r.X = FeSub(b, a);
    r.Y = FeAdd(b, a);
    r.Z = FeAdd(zz2, c);
    r.T = FeSub(zz2, c);
    return r;
}

}  // namespace

GeCompleted GeAdd(const GeExtended& p, const GeCached& q) {
    const FieldElement zz = FeMul(p.Z, q.Z);
    return AddCore(p, q.YplusX, q.YminusX, q.T2d, FeAdd(zz, zz));
}

// Subtraction adds the negated addend: -(x, y) swaps y+x with y-x and negates 2d*x*y.
GeCompleted GeSub(const GeExtended& p, const GeCached& q) {
    const FieldElement zz = FeMul(p.Z, q.Z);
    return AddCore(p, q.YminusX, q.YplusX, FeNeg(q.T2d), FeAdd(zz, zz));
}

// A table entry is affine, so its Z is 1 and 2*Z1*Z2 is just 2*Z1, which saves a multiplication
// against GeAdd.
GeCompleted GeMixedAdd(const GeExtended& p, const GePrecomputed& q) {
    return AddCore(p, q.yplusx, q.yminusx, q.xy2d, FeAdd(p.Z, p.Z));
}

GeCompleted GeDouble(const GeProjective& p) {
    GeCompleted r;
    // The result fields double as scratch space, so the order matters. They end as X = 2XY, Y =
    // Y^2 + X^2, Z = Y^2 - X^2 and T = 2Z^2 - (Y^2 - X^2), in terms of the input.
    r.X = FeSquare(p.X);
    r.Z = FeSquare(p.Y);
    r.T = FeDoubleSquare(p.Z);
    r.Y = FeAdd(p.X, p.Y);
    const FieldElement t0 = FeSquare(r.Y);
    r.Y = FeAdd(r.Z, r.X);
    r.Z = FeSub(r.Z, r.X);
    r.X = FeSub(t0, r.Y);
    r.T = FeSub(r.T, r.Z);
    return r;
}

GeCompleted GeDouble(const GeExtended& p) {
    return GeDouble(GeToProjective(p));
}

GeExtended GeToExtended(const GeCompleted& p) {
    // With x = X/Z and y = Y/T, the common denominator is Z*T. The last product X*Y then satisfies
    // the extended form's rule, since (X*T)(Y*Z) = (Z*T)(X*Y).
    return GeExtended{FeMul(p.X, p.T), FeMul(p.Y, p.Z), FeMul(p.Z, p.T), FeMul(p.X, p.Y)};
}

GeProjective GeToProjective(const GeCompleted& p) {
    return GeProjective{FeMul(p.X, p.T), FeMul(p.Y, p.Z), FeMul(p.Z, p.T)};
}

GeProjective GeToProjective(const GeExtended& p) {
    return GeProjective{p.X, p.Y, p.Z};
}

GeCached GeToCached(const GeExtended& p) {
    return GeCached{FeAdd(p.Y, p.X), FeSub(p.Y, p.X), p.Z, FeMul(p.T, FeConstD2())};
}

GePrecomputed GeToPrecomputed(const GeExtended& p) {
    const FieldElement recip = FeInvert(p.Z);
    const FieldElement x = FeMul(p.X, recip);
    const FieldElement y = FeMul(p.Y, recip);
    return GePrecomputed{FeAdd(y, x), FeSub(y, x), FeMul(FeMul(x, y), FeConstD2())};
}

GeExtended GeAddPoints(const GeExtended& p, const GeExtended& q) {
    return GeToExtended(GeAdd(p, GeToCached(q)));
}

GeExtended GeNegate(const GeExtended& p) {
    return GeExtended{FeNeg(p.X), p.Y, p.Z, FeNeg(p.T)};
}

void GeCmov(GeExtended& p, const GeExtended& q, unsigned b) {
    FeCmov(p.X, q.X, b);
    FeCmov(p.Y, q.Y, b);
    FeCmov(p.Z, q.Z, b);
    FeCmov(p.T, q.T, b);
}

void GeCmov(GePrecomputed& p, const GePrecomputed& q, unsigned b) {
    FeCmov(p.yplusx, q.yplusx, b);
    FeCmov(p.yminusx, q.yminusx, b);
    FeCmov(p.xy2d, q.xy2d, b);
}

const GeExtended& GeBasePoint() {
    static const GeExtended base = [] {
        PointBytes encoded;
        encoded.fill(0x66);
        encoded[0] = 0x58;
        // Decoding recovers x from y; the top bit of 0x66 is clear, so the even root is chosen.
        // The optional is dereferenced unchecked, which relies on these fixed bytes being a valid
        // encoding.
        return *GeDecodeVartime(encoded.data());
    }();
    return base;
}

namespace {

// Signed sliding-window digits of a scalar below 2^255: odd digits in -15..15, at most one
// non-zero digit in any six consecutive positions.
std::array<int8_t, 256> Slide(const std::array<uint8_t, 32>& a) {
    std::array<int8_t, 256> r{};
    for (int i = 0; i < 256; ++i) {
        r[i] = static_cast<int8_t>(1 & (a[i >> 3] >> (i & 7)));
    }
    for (int i = 0; i < 256; ++i) {
        if (!r[i]) {
            continue;
        }
        for (int b = 1; b <= 6 && i + b < 256; ++b) {
            if (!r[i + b]) {
                continue;
            }
            // Later bits are absorbed while the digit stays within 15: scalar 7, bits 1 1 1, grows
            // 1, 3, 7 and becomes a single digit.
            if (r[i] + (r[i + b] << b) <= 15) {
                r[i] = static_cast<int8_t>(r[i] + (r[i + b] << b));
                r[i + b] = 0;
            } else if (r[i] - (r[i + b] << b) >= -15) {
                r[i] = static_cast<int8_t>(r[i] - (r[i + b] << b));
                // Subtracting instead of adding the bit leaves a carry to ripple upward. Scalar 31
                // reaches 15, turns into -1 and puts a 1 at position 5, as 32 - 1 = 31. A scalar
                // below 2^255 leaves position 255 free for such a carry.
                for (int k = i + b; k < 256; ++k) {
                    if (!r[k]) {
                        r[k] = 1;
                        break;
                    }
                    r[k] = 0;
                }
            } else {
                break;
            }
        }
    }
    return r;
}

}  // namespace

GeExtended GeMultiScalarMulVartime(const std::array<uint8_t, 32>* scalars, const GeExtended* points,
                                   int count) {
    std::vector<std::array<int8_t, 256>> digits(count);
    // Odd multiples 1P, 3P, ..., 15P of every point.
    std::vector<std::array<GeCached, 8>> odd(count);
    // The highest non-zero digit over all scalars. It stays -1 when there are none, the main loop
    // is then skipped and the identity returned.
    int top = -1;
    for (int k = 0; k < count; ++k) {
        digits[k] = Slide(scalars[k]);
        for (int i = 255; i > top; --i) {
            if (digits[k][i]) {
                top = i;
                break;
            }
        }
        const GeExtended twice = GeToExtended(GeDouble(points[k]));
        odd[k][0] = GeToCached(points[k]);
        GeExtended current = points[k];
        // Each entry adds 2P to the one before it, so odd[k][j] is (2j + 1)P.
        for (int j = 1; j < 8; ++j) {
            current = GeToExtended(GeAdd(twice, odd[k][j - 1]));
            odd[k][j] = GeToCached(current);
        }
    }
    GeExtended acc = GeIdentity();
    // All scalars share one doubling per position, so a further point costs its table and its
    // additions but no extra doublings.
    for (int i = top; i >= 0; --i) {
        GeCompleted t = GeDouble(GeToProjective(acc));
        for (int k = 0; k < count; ++k) {
            const int digit = digits[k][i];
            if (digit == 0) {
                continue;
            }
            const GeExtended u = GeToExtended(t);
            // Halving an odd digit finds its entry: 1 maps to 0 and 15 to 7. A digit of -5 picks
            // entry 2, which is 5P, and subtracts it.
            t = digit > 0 ? GeAdd(u, odd[k][digit / 2]) : GeSub(u, odd[k][(-digit) / 2]);
        }
        acc = GeToExtended(t);
    }
    return acc;
}

bool GeIsIdentityVartime(const GeExtended& p) {
    // X = 0 alone would also accept the point (0, -1), so Y = Z is needed to establish y = 1.
    return !FeIsNonZero(p.X) && !FeIsNonZero(FeSub(p.Y, p.Z));
}

}  // namespace velkor::core::monero::crypto
