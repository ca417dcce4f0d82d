/*
 * Computes modulo 2^255 - 19 on ten signed limbs. Sums, differences and negations work limb by
 * limb and leave the result uncarried, while products collect 64-bit sums and send them through
 * Carry, which returns small 32-bit limbs. Inversion and the square-root power share one fixed
 * chain of squarings and multiplications. A value has many limb forms, so the parity and zero
 * tests go through FeToBytes, which yields the single reduced form. The curve constants are built
 * on first use from these same functions, so none of the functions they call may ask for a
 * constant.
 */
#include "core/private/crypto/ec/Ed25519Field.h"

#include <cstring>

namespace velkor::core::monero::crypto {

namespace {

// Bit position of each limb; limb i holds bits [kLimbStart[i], kLimbStart[i + 1]).
constexpr int kLimbStart[11] = {0, 26, 51, 77, 102, 128, 153, 179, 204, 230, 255};

// Even limbs come out 26 bits wide and odd limbs 25, for example 51 - 26 = 25 for limb 1.
constexpr int LimbWidth(int i) {
    return kLimbStart[i + 1] - kLimbStart[i];
}

// One rounding carry out of limb i (a constant after inlining, so the branch folds away).
inline void CarryStep(int64_t* h, int i) {
    // Adding half the limb's range before the shift rounds to nearest, leaving a remainder from
    // -2^(width-1) up to but not including 2^(width-1). With width 26, a limb of 2^26 - 1 gives c
    // = 1 and leaves -1. The carry is multiplied back rather than shifted because it can be
    // negative, and shifting a negative value left is undefined before C++20.
    const int width = LimbWidth(i);
    const int64_t c = (h[i] + (int64_t{1} << (width - 1))) >> width;
    h[i] -= c * (int64_t{1} << width);
    if (i == 9) {
        h[0] += c * 19;
    } else {
        h[i + 1] += c;
    }
}

// Brings 64-bit limb sums back to about 26/25 bits each. The rounding carries keep every limb
// signed and small; the wrap from limb 9 to limb 0 multiplies by 19 since 2^255 = 19 mod p.
inline FieldElement Carry(int64_t* h) {
    // Two interleaved chains (from limbs 0 and 4) keep the dependency chain short.
    CarryStep(h, 0), CarryStep(h, 4), CarryStep(h, 1), CarryStep(h, 5), CarryStep(h, 2), CarryStep(h, 6);
    // Limb 4 is carried a second time because limb 3 has just added to it, and limb 0 because limb
    // 9 has wrapped into it times 19. Ending earlier would leave one of them too wide for the
    // int32 conversion below.
    CarryStep(h, 3), CarryStep(h, 7), CarryStep(h, 4), CarryStep(h, 8), CarryStep(h, 9), CarryStep(h, 0);
    FieldElement out;
    for (int i = 0; i < 10; ++i) {
        out.v[i] = static_cast<int32_t>(h[i]);
    }
    return out;
}

// Raises f to the power 2^times, the shift step of the exponentiation chain.
FieldElement SquareTimes(FieldElement f, int times) {
    for (int i = 0; i < times; ++i) {
        f = FeSquare(f);
    }
    return f;
}

struct Constants {
    FieldElement d;
    FieldElement d2;
    FieldElement sqrtM1;

    // Runs inside the initialisation of the static in GetConstants, so calling FeConstD or its
    // siblings from here, even indirectly, would re-enter that initialisation, which is undefined.
    Constants() {
        FieldElement num = FeZero();
        num.v[0] = 121665;
        FieldElement den = FeZero();
        den.v[0] = 121666;
        d = FeMul(FeNeg(num), FeInvert(den));
        d2 = FeAdd(d, d);
        // 2^((p-1)/4) = (2^((p-5)/8))^2 * 2.
        FieldElement two = FeZero();
        two.v[0] = 2;
        sqrtM1 = FeMul(FeSquare(FePow22523(two)), two);
        // Reduce the limbs so the constants enter later products at their smallest.
        const auto bytes = [](const FieldElement& x) { return FeToBytes(x); };
        d = FeFromBytes(bytes(d).data());
        d2 = FeFromBytes(bytes(d2).data());
        sqrtM1 = FeFromBytes(bytes(sqrtM1).data());
    }
};

// The local static is built once, on the first call, even when several threads arrive together;
// the references handed out by the getters point into it.
const Constants& GetConstants() {
    static const Constants constants;
    return constants;
}

}  // namespace

FieldElement FeZero() {
    return FieldElement{};
}

FieldElement FeOne() {
    FieldElement f;
    f.v[0] = 1;
    return f;
}

// Without a carry, each sum can make a limb one bit wider. Chains of additions and subtractions
// must therefore stay short and end in a product, or the int32 limbs and later the 64-bit sums in
// FeMul could overflow.
FieldElement FeAdd(const FieldElement& f, const FieldElement& g) {
    FieldElement h;
    for (int i = 0; i < 10; ++i) {
        h.v[i] = f.v[i] + g.v[i];
    }
    return h;
}

FieldElement FeSub(const FieldElement& f, const FieldElement& g) {
    FieldElement h;
    for (int i = 0; i < 10; ++i) {
        h.v[i] = f.v[i] - g.v[i];
    }
    return h;
}

FieldElement FeNeg(const FieldElement& f) {
    FieldElement h;
    for (int i = 0; i < 10; ++i) {
        h.v[i] = -f.v[i];
    }
    return h;
}

// Products written out: limb i carries weight 2^ceil(25.5 i), so two odd limbs meet one bit
// above the limb they land in (factor 2), and anything at or above 2^255 wraps with factor 19.
FieldElement FeMul(const FieldElement& f, const FieldElement& g) {
    // Widened first, since a product of two limbs needs far more than 32 bits.
    const int64_t f0 = f.v[0];
    const int64_t f1 = f.v[1];
    const int64_t f2 = f.v[2];
    const int64_t f3 = f.v[3];
    const int64_t f4 = f.v[4];
    const int64_t f5 = f.v[5];
    const int64_t f6 = f.v[6];
    const int64_t f7 = f.v[7];
    const int64_t f8 = f.v[8];
    const int64_t f9 = f.v[9];
    const int64_t g0 = g.v[0];
    const int64_t g1 = g.v[1];
    const int64_t g2 = g.v[2];
    const int64_t g3 = g.v[3];
    const int64_t g4 = g.v[4];
    const int64_t g5 = g.v[5];
    const int64_t g6 = g.v[6];
    const int64_t g7 = g.v[7];
    const int64_t g8 = g.v[8];
    const int64_t g9 = g.v[9];
    // Folding the 19 into g ahead of time lets each wrapped product below cost one multiplication.
    const int64_t g1_19 = 19 * g1;
    const int64_t g2_19 = 19 * g2;
    const int64_t g3_19 = 19 * g3;
    const int64_t g4_19 = 19 * g4;
    const int64_t g5_19 = 19 * g5;
    const int64_t g6_19 = 19 * g6;
    const int64_t g7_19 = 19 * g7;
    const int64_t g8_19 = 19 * g8;
    const int64_t g9_19 = 19 * g9;
    const int64_t f1_2 = 2 * f1;
    const int64_t f3_2 = 2 * f3;
    const int64_t f5_2 = 2 * f5;
    const int64_t f7_2 = 2 * f7;
    const int64_t f9_2 = 2 * f9;
    int64_t h[10];
    // f1 * g9 shows both factors: the weights 2^26 and 2^230 multiply to 2^256 = 2 * 2^255, which
    // is 38 modulo p, hence f1_2 * g9_19. Odd result limbs pair an even limb with an odd one and
    // so need no factor 2.
    h[0] = f0 * g0 + f1_2 * g9_19 + f2 * g8_19 + f3_2 * g7_19 + f4 * g6_19 + f5_2 * g5_19 + f6 * g4_19 +
           f7_2 * g3_19 + f8 * g2_19 + f9_2 * g1_19;
    h[1] = f0 * g1 + f1 * g0 + f2 * g9_19 + f3 * g8_19 + f4 * g7_19 + f5 * g6_19 + f6 * g5_19 + f7 * g4_19 +
           f8 * g3_19 + f9 * g2_19;
    h[2] = f0 * g2 + f1_2 * g1 + f2 * g0 + f3_2 * g9_19 + f4 * g8_19 + f5_2 * g7_19 + f6 * g6_19 +
           f7_2 * g5_19 + f8 * g4_19 + f9_2 * g3_19;
    h[3] = f0 * g3 + f1 * g2 + f2 * g1 + f3 * g0 + f4 * g9_19 + f5 * g8_19 + f6 * g7_19 + f7 * g6_19 +
           f8 * g5_19 + f9 * g4_19;
    h[4] = f0 * g4 + f1_2 * g3 + f2 * g2 + f3_2 * g1 + f4 * g0 + f5_2 * g9_19 + f6 * g8_19 + f7_2 * g7_19 +
           f8 * g6_19 + f9_2 * g5_19;
    h[5] = f0 * g5 + f1 * g4 + f2 * g3 + f3 * g2 + f4 * g1 + f5 * g0 + f6 * g9_19 + f7 * g8_19 + f8 * g7_19 +
           f9 * g6_19;
    h[6] = f0 * g6 + f1_2 * g5 + f2 * g4 + f3_2 * g3 + f4 * g2 + f5_2 * g1 + f6 * g0 + f7_2 * g9_19 +
           f8 * g8_19 + f9_2 * g7_19;
    h[7] = f0 * g7 + f1 * g6 + f2 * g5 + f3 * g4 + f4 * g3 + f5 * g2 + f6 * g1 + f7 * g0 + f8 * g9_19 +
           f9 * g8_19;
    h[8] = f0 * g8 + f1_2 * g7 + f2 * g6 + f3_2 * g5 + f4 * g4 + f5_2 * g3 + f6 * g2 + f7_2 * g1 + f8 * g0 +
           f9_2 * g9_19;
    h[9] = f0 * g9 + f1 * g8 + f2 * g7 + f3 * g6 + f4 * g5 + f5 * g4 + f6 * g3 + f7 * g2 + f8 * g1 + f9 * g0;
    return Carry(h);
}

namespace {
// The ten limbs of f squared before carrying; each fits 63 bits with room for one doubling.
void SquareUncarried(const FieldElement& f, int64_t* h) {
    const int64_t f0 = f.v[0];
    const int64_t f1 = f.v[1];
    const int64_t f2 = f.v[2];
    const int64_t f3 = f.v[3];
    const int64_t f4 = f.v[4];
    const int64_t f5 = f.v[5];
    const int64_t f6 = f.v[6];
    const int64_t f7 = f.v[7];
    const int64_t f8 = f.v[8];
    const int64_t f9 = f.v[9];
    // Mirror products are merged, which adds another factor 2: f1 * f9 occurs twice at 38 each,
    // giving 76, while f5 * f5 occurs once and keeps 38.
    h[0] = f0 * f0 + f1 * (76 * f9) + f2 * (38 * f8) + f3 * (76 * f7) + f4 * (38 * f6) + f5 * (38 * f5);
    h[1] = f0 * (2 * f1) + f2 * (38 * f9) + f3 * (38 * f8) + f4 * (38 * f7) + f5 * (38 * f6);
    h[2] = f0 * (2 * f2) + f1 * (2 * f1) + f3 * (76 * f9) + f4 * (38 * f8) + f5 * (76 * f7) + f6 * (19 * f6);
    h[3] = f0 * (2 * f3) + f1 * (2 * f2) + f4 * (38 * f9) + f5 * (38 * f8) + f6 * (38 * f7);
    h[4] = f0 * (2 * f4) + f1 * (4 * f3) + f2 * f2 + f5 * (76 * f9) + f6 * (38 * f8) + f7 * (38 * f7);
    h[5] = f0 * (2 * f5) + f1 * (2 * f4) + f2 * (2 * f3) + f6 * (38 * f9) + f7 * (38 * f8);
    h[6] = f0 * (2 * f6) + f1 * (4 * f5) + f2 * (2 * f4) + f3 * (2 * f3) + f7 * (76 * f9) + f8 * (19 * f8);
    h[7] = f0 * (2 * f7) + f1 * (2 * f6) + f2 * (2 * f5) + f3 * (2 * f4) + f8 * (38 * f9);
    h[8] = f0 * (2 * f8) + f1 * (4 * f7) + f2 * (2 * f6) + f3 * (4 * f5) + f4 * f4 + f9 * (38 * f9);
    h[9] = f0 * (2 * f9) + f1 * (2 * f8) + f2 * (2 * f7) + f3 * (2 * f6) + f4 * (2 * f5);
}

}  // namespace

FieldElement FeSquare(const FieldElement& f) {
    int64_t h[10];
    SquareUncarried(f, h);
    return Carry(h);
}

FieldElement FeDoubleSquare(const FieldElement& f) {
    int64_t h[10];
    SquareUncarried(f, h);
    for (int64_t& limb : h) {
        // Doubling ahead of the carry returns limbs of normal size; doubling the finished square
        // would hand the caller limbs one bit wider.
        limb += limb;
    }
    return Carry(h);
}

namespace {

// The shared head of the two fixed exponentiation chains: z^11 and z^(2^250 - 1).
struct ChainHead {
    FieldElement z11;
    FieldElement z250_0;
};

// A name such as z10_0 stands for z^(2^10 - 1), an exponent of ten one bits. Squaring n times
// shifts the exponent left by n, and the multiplication fills the gap with ones. The sequence does
// not depend on z, which keeps the timing fixed.
ChainHead PowChain(const FieldElement& z) {
    const FieldElement z2 = FeSquare(z);
    const FieldElement z9 = FeMul(SquareTimes(z2, 2), z);
    const FieldElement z11 = FeMul(z9, z2);
    // 2 * 11 + 9 = 31 = 2^5 - 1, the first exponent made only of ones.
    const FieldElement z5_0 = FeMul(FeSquare(z11), z9);
    // 31 * 2^5 + 31 = 1023 = 2^10 - 1; the following lines repeat this with longer runs.
    const FieldElement z10_0 = FeMul(SquareTimes(z5_0, 5), z5_0);
    const FieldElement z20_0 = FeMul(SquareTimes(z10_0, 10), z10_0);
    const FieldElement z40_0 = FeMul(SquareTimes(z20_0, 20), z20_0);
    const FieldElement z50_0 = FeMul(SquareTimes(z40_0, 10), z10_0);
    const FieldElement z100_0 = FeMul(SquareTimes(z50_0, 50), z50_0);
    const FieldElement z200_0 = FeMul(SquareTimes(z100_0, 100), z100_0);
    return ChainHead{z11, FeMul(SquareTimes(z200_0, 50), z50_0)};
}

}  // namespace

// z^(2^255 - 21) = z^(p - 2): every step is the same for every input.
FieldElement FeInvert(const FieldElement& z) {
    const ChainHead head = PowChain(z);
    // Five squarings give 2^255 - 32, and z^11 brings the exponent to 2^255 - 21.
    return FeMul(SquareTimes(head.z250_0, 5), head.z11);
}

// z^(2^252 - 3) = z^((p - 5) / 8).
FieldElement FePow22523(const FieldElement& z) {
    // Two squarings give 2^252 - 4, and the factor z adds the missing 1.
    return FeMul(SquareTimes(PowChain(z).z250_0, 2), z);
}

std::array<uint8_t, 32> FeToBytes(const FieldElement& f) {
    int64_t h[10];
    for (int i = 0; i < 10; ++i) {
        h[i] = f.v[i];
    }
    // q = floor(h / p) for the carried value (0 or 1 after the first carry), found without
    // branching: add 19 and see whether the value reaches 2^255.
    int64_t q = (19 * h[9] + (int64_t{1} << 24)) >> 25;
    // Only the carry is passed along here and the limbs stay unchanged; after limb 9, q is what
    // would spill past bit 255.
    for (int i = 0; i < 10; ++i) {
        q = (h[i] + q) >> LimbWidth(i);
    }
    // Adding 19q and later dropping q * 2^255 subtracts exactly q * p. For the value p, q is 1,
    // the sum becomes 2^255 and the result is 0.
    h[0] += 19 * q;
    // These carries round down, unlike those in CarryStep, so each limb ends between 0 and 2^width
    // - 1. Packing relies on that: a negative limb would set high bits in the accumulator.
    for (int i = 0; i < 9; ++i) {
        const int width = LimbWidth(i);
        const int64_t c = h[i] >> width;
        h[i + 1] += c;
        h[i] -= c * (int64_t{1} << width);
    }
    // The carry out of limb 9 is discarded instead of wrapped, since the 19q added above already
    // accounts for it.
    h[9] -= (h[9] >> 25) * (int64_t{1} << 25);

    std::array<uint8_t, 32> s{};
    uint64_t acc = 0;
    int bits = 0;
    size_t pos = 0;
    for (int i = 0; i < 10; ++i) {
        acc |= static_cast<uint64_t>(h[i]) << bits;
        bits += LimbWidth(i);
        while (bits >= 8) {
            s[pos++] = static_cast<uint8_t>(acc);
            acc >>= 8;
            bits -= 8;
        }
    }
    s[pos] = static_cast<uint8_t>(acc);  // the last 7 bits of limb 9
    return s;
}

FieldElement FeFromBytes(const uint8_t* s) {
    // Each limb is cut from an 8-byte window. Limb 9 starts at bit 230, so its window covers bytes
    // 28 to 35 and needs zeros behind the 32 input bytes.
    uint8_t padded[40] = {};
    std::memcpy(padded, s, 32);
    padded[31] &= 0x7F;
    FieldElement f;
    for (int i = 0; i < 10; ++i) {
        const int start = kLimbStart[i];
        uint64_t word = 0;
        for (int b = 7; b >= 0; --b) {
            word = (word << 8) | padded[start / 8 + b];
        }
        // Limb 1 starts at bit 26, so its window begins at byte 3 and is shifted by 2. Shift and
        // width together need at most 33 bits of the 64.
        word >>= start % 8;
        f.v[i] = static_cast<int32_t>(word & ((uint64_t{1} << LimbWidth(i)) - 1));
    }
    return f;
}

// Parity must come from the reduced bytes: p is odd in its limbs yet stands for zero, which is
// even.
int FeIsNegative(const FieldElement& f) {
    return FeToBytes(f)[0] & 1;
}

int FeIsNonZero(const FieldElement& f) {
    const auto s = FeToBytes(f);
    unsigned acc = 0;
    for (uint8_t b : s) {
        acc |= b;
    }
    // For acc = 0 the subtraction wraps to all ones, the top bit is 1 and the result 0. For 1 to
    // 255 the top bit stays clear and the result is 1, without a branch.
    return static_cast<int>(1 ^ ((acc - 1) >> 31));
}

void FeCmov(FieldElement& f, const FieldElement& g, unsigned b) {
    // b = 1 gives a mask of all ones and b = 0 gives zero. Any other b would mix bits of both
    // values.
    const int32_t mask = -static_cast<int32_t>(b);
    for (int i = 0; i < 10; ++i) {
        f.v[i] ^= (f.v[i] ^ g.v[i]) & mask;
    }
}

const FieldElement& FeConstD() {
    return GetConstants().d;
}
const FieldElement& FeConstD2() {
    return GetConstants().d2;
}
const FieldElement& FeConstSqrtM1() {
    return GetConstants().sqrtM1;
}

}  // namespace velkor::core::monero::crypto
