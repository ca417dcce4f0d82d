#include "core/private/crypto/ec/Ed25519Field.h"

#include <cstring>

namespace velkor::core::monero::crypto {

namespace {

// Bit position of each limb; limb i holds bits [kLimbStart[i], kLimbStart[i + 1]).
constexpr int kLimbStart[11] = {0, 26, 51, 77, 102, 128, 153, 179, 204, 230, 255};

int LimbWidth(int i) {
    return kLimbStart[i + 1] - kLimbStart[i];
}

// Brings 64-bit limb sums back to about 26/25 bits each. The rounding carries keep every limb
// signed and small; the wrap from limb 9 to limb 0 multiplies by 19 since 2^255 = 19 mod p.
FieldElement Carry(int64_t h[10]) {
    auto carry = [&](int i) {
        const int width = LimbWidth(i);
        const int64_t c = (h[i] + (int64_t{1} << (width - 1))) >> width;
        h[i] -= c * (int64_t{1} << width);
        if (i == 9) {
            h[0] += c * 19;
        } else {
            h[i + 1] += c;
        }
    };
    carry(0);
    carry(4);
    carry(1);
    carry(5);
    carry(2);
    carry(6);
    carry(3);
    carry(7);
    carry(4);
    carry(8);
    carry(9);
    carry(0);
    FieldElement out;
    for (int i = 0; i < 10; ++i) {
        out.v[i] = static_cast<int32_t>(h[i]);
    }
    return out;
}

// Product limbs: limb i carries weight 2^ceil(25.5 i), so two odd limbs meet one bit above
// the limb they land in (factor 2), and anything at or above 2^255 wraps with factor 19.
void Products(const FieldElement& f, const FieldElement& g, int64_t h[10]) {
    for (int k = 0; k < 10; ++k) {
        h[k] = 0;
    }
    for (int i = 0; i < 10; ++i) {
        const int64_t fi = f.v[i];
        for (int j = 0; j < 10; ++j) {
            int64_t gj = g.v[j];
            if ((i & j & 1) != 0) {
                gj *= 2;
            }
            if (i + j >= 10) {
                gj *= 19;
            }
            h[(i + j) % 10] += fi * gj;
        }
    }
}

void SquareProducts(const FieldElement& f, int64_t h[10]) {
    for (int k = 0; k < 10; ++k) {
        h[k] = 0;
    }
    for (int i = 0; i < 10; ++i) {
        const int64_t fi = f.v[i];
        for (int j = i; j < 10; ++j) {
            int64_t fj = f.v[j];
            if (i != j) {
                fj *= 2;
            }
            if ((i & j & 1) != 0) {
                fj *= 2;
            }
            if (i + j >= 10) {
                fj *= 19;
            }
            h[(i + j) % 10] += fi * fj;
        }
    }
}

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

FieldElement FeMul(const FieldElement& f, const FieldElement& g) {
    int64_t h[10];
    Products(f, g, h);
    return Carry(h);
}

FieldElement FeSquare(const FieldElement& f) {
    int64_t h[10];
    SquareProducts(f, h);
    return Carry(h);
}

FieldElement FeDoubleSquare(const FieldElement& f) {
    int64_t h[10];
    SquareProducts(f, h);
    for (auto& limb : h) {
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

ChainHead PowChain(const FieldElement& z) {
    const FieldElement z2 = FeSquare(z);
    const FieldElement z9 = FeMul(SquareTimes(z2, 2), z);
    const FieldElement z11 = FeMul(z9, z2);
    const FieldElement z5_0 = FeMul(FeSquare(z11), z9);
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
    return FeMul(SquareTimes(head.z250_0, 5), head.z11);
}

// z^(2^252 - 3) = z^((p - 5) / 8).
FieldElement FePow22523(const FieldElement& z) {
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
    for (int i = 0; i < 10; ++i) {
        q = (h[i] + q) >> LimbWidth(i);
    }
    h[0] += 19 * q;
    for (int i = 0; i < 9; ++i) {
        const int width = LimbWidth(i);
        const int64_t c = h[i] >> width;
        h[i + 1] += c;
        h[i] -= c * (int64_t{1} << width);
    }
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
        word >>= start % 8;
        f.v[i] = static_cast<int32_t>(word & ((uint64_t{1} << LimbWidth(i)) - 1));
    }
    return f;
}

int FeIsNegative(const FieldElement& f) {
    return FeToBytes(f)[0] & 1;
}

int FeIsNonZero(const FieldElement& f) {
    const auto s = FeToBytes(f);
    unsigned acc = 0;
    for (uint8_t b : s) {
        acc |= b;
    }
    return static_cast<int>(1 ^ ((acc - 1) >> 31));
}

void FeCmov(FieldElement& f, const FieldElement& g, unsigned b) {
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
