#pragma once

// Arithmetic in the prime field of p = 2^255 - 19, ten signed limbs of alternately 26 and 25
// bits. Every function runs in time independent of the values (except where a name ends in
// Vartime), so field elements derived from secrets may pass through all of them.

#include <array>
#include <cstdint>

namespace velkor::core::monero::crypto {

// Value h0 + h1*2^26 + h2*2^51 + ... + h9*2^230; limbs may exceed their width between
// operations (sums and differences are not carried), multiplication carries them back.
struct FieldElement {
    std::array<int32_t, 10> v{};
};

FieldElement FeZero();
FieldElement FeOne();
FieldElement FeAdd(const FieldElement& f, const FieldElement& g);
FieldElement FeSub(const FieldElement& f, const FieldElement& g);
FieldElement FeNeg(const FieldElement& f);
FieldElement FeMul(const FieldElement& f, const FieldElement& g);
FieldElement FeSquare(const FieldElement& f);
// 2 * f^2.
FieldElement FeDoubleSquare(const FieldElement& f);
// f^(p-2), the inverse of f (zero stays zero).
FieldElement FeInvert(const FieldElement& f);
// f^((p-5)/8), the power behind the square root used in point decoding.
FieldElement FePow22523(const FieldElement& f);

// Fully reduced below p, 32 bytes little-endian (bit 255 clear).
std::array<uint8_t, 32> FeToBytes(const FieldElement& f);
// Bits 0..254 of the input; bit 255 is ignored. The value may be p or above (not reduced).
FieldElement FeFromBytes(const uint8_t* s);

// 1 when the reduced value is odd (the "negative" sign bit of the encoding), else 0.
int FeIsNegative(const FieldElement& f);
// 1 when the reduced value is not zero, else 0.
int FeIsNonZero(const FieldElement& f);
// f = g when b is 1, unchanged when b is 0; b must be 0 or 1.
void FeCmov(FieldElement& f, const FieldElement& g, unsigned b);

// Curve constants: d = -121665/121666, 2d, and sqrt(-1) = 2^((p-1)/4).
const FieldElement& FeConstD();
const FieldElement& FeConstD2();
const FieldElement& FeConstSqrtM1();

}  // namespace velkor::core::monero::crypto
