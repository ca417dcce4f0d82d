#include "core/private/crypto/ec/Ed25519Scalar.h"

#include <openssl/crypto.h>

#include <cstring>

namespace velkor::core::monero::crypto {

namespace {

constexpr int64_t kMask21 = (int64_t{1} << 21) - 1;

int64_t Load(const uint8_t* s, int bytes) {
    int64_t r = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        r = (r << 8) | s[i];
    }
    return r;
}

// Limb k of 21 bits starting at bit 21k of a little-endian value (k < count).
void ToLimbs(const uint8_t* s, int count, int64_t* limbs) {
    for (int k = 0; k < count; ++k) {
        const int bit = 21 * k;
        limbs[k] = (Load(s + bit / 8, 4) >> (bit % 8)) & kMask21;
    }
}

// 2^252 = -(666643 + 470296*2^21 + ... - 683901*2^105) mod l: limb i >= 12 folds into limbs
// i-12 .. i-7 with these signed factors.
void Fold(int64_t* s, int i) {
    s[i - 12] += s[i] * 666643;
    s[i - 11] += s[i] * 470296;
    s[i - 10] += s[i] * 654183;
    s[i - 9] -= s[i] * 997805;
    s[i - 8] += s[i] * 136657;
    s[i - 7] -= s[i] * 683901;
    s[i] = 0;
}

void CarryRound(int64_t* s, int i) {
    const int64_t c = (s[i] + (int64_t{1} << 20)) >> 21;
    s[i + 1] += c;
    s[i] -= c * (int64_t{1} << 21);
}

void CarryFloor(int64_t* s, int i) {
    const int64_t c = s[i] >> 21;
    s[i + 1] += c;
    s[i] -= c * (int64_t{1} << 21);
}

// Reduces 24 limbs of about 21 bits (signed, already carried) to the canonical value below l.
ScalarBytes Reduce(int64_t* s) {
    for (int i = 23; i >= 18; --i) {
        Fold(s, i);
    }
    for (int i = 6; i <= 16; i += 2) {
        CarryRound(s, i);
    }
    for (int i = 7; i <= 15; i += 2) {
        CarryRound(s, i);
    }
    for (int i = 17; i >= 12; --i) {
        Fold(s, i);
    }
    for (int i = 0; i <= 10; i += 2) {
        CarryRound(s, i);
    }
    for (int i = 1; i <= 11; i += 2) {
        CarryRound(s, i);
    }
    Fold(s, 12);
    for (int i = 0; i <= 11; ++i) {
        CarryFloor(s, i);
    }
    Fold(s, 12);
    for (int i = 0; i <= 10; ++i) {
        CarryFloor(s, i);
    }

    ScalarBytes out{};
    uint64_t acc = 0;
    int bits = 0;
    size_t pos = 0;
    for (int i = 0; i < 12; ++i) {
        acc |= static_cast<uint64_t>(s[i]) << bits;
        bits += 21;
        while (bits >= 8 && pos < 32) {
            out[pos++] = static_cast<uint8_t>(acc);
            acc >>= 8;
            bits -= 8;
        }
    }
    out[pos] = static_cast<uint8_t>(acc);
    return out;
}

// -1, 0 or 1 by the sign of a, without a branch.
int64_t Signum(int64_t a) {
    return (a >> 63) - ((-a) >> 63);
}

}  // namespace

bool ScIsReduced(const uint8_t* s) {
    // Compare with l - 1 limb by limb: the highest differing limb decides the sign of the sum.
    constexpr int64_t kLMinusOne[8] = {1559614444, 1477600026, 2734136534, 350157278, 0, 0, 0, 268435456};
    int64_t sum = 0;
    for (int i = 0; i < 8; ++i) {
        sum += Signum(kLMinusOne[i] - Load(s + 4 * i, 4)) * (int64_t{1} << i);
    }
    return sum >= 0;
}

ScalarBytes ScReduce64(const uint8_t* s) {
    uint8_t padded[68] = {};
    std::memcpy(padded, s, 64);
    int64_t limbs[24];
    ToLimbs(padded, 24, limbs);
    // Limb 23 takes every bit from 483 upwards.
    limbs[23] = Load(padded + 60, 4) >> 3;
    const ScalarBytes out = Reduce(limbs);
    // Secrets: a plain memset before the arrays go out of scope is a dead store the optimiser
    // removes.
    OPENSSL_cleanse(limbs, sizeof(limbs));
    OPENSSL_cleanse(padded, sizeof(padded));
    return out;
}

ScalarBytes ScMulAdd(const ScalarBytes& a, const ScalarBytes& b, const ScalarBytes& c) {
    uint8_t pa[36] = {}, pb[36] = {}, pc[36] = {};
    std::memcpy(pa, a.data(), 32);
    std::memcpy(pb, b.data(), 32);
    std::memcpy(pc, c.data(), 32);
    int64_t al[13], bl[13], cl[13];
    ToLimbs(pa, 13, al);
    ToLimbs(pb, 13, bl);
    ToLimbs(pc, 13, cl);
    int64_t s[26] = {};
    for (int i = 0; i < 13; ++i) {
        s[i] += cl[i];
        for (int j = 0; j < 13; ++j) {
            s[i + j] += al[i] * bl[j];
        }
    }
    for (int i = 0; i < 25; ++i) {
        CarryRound(s, i);
    }
    // Limbs 24 and 25 stand above 2^504; fold them into limbs 12..18 first.
    for (int i = 25; i >= 24; --i) {
        Fold(s, i);
    }
    for (int i = 12; i <= 22; ++i) {
        CarryRound(s, i);
    }
    const ScalarBytes out = Reduce(s);
    for (auto* limbs : {&al, &bl, &cl}) {
        OPENSSL_cleanse(*limbs, sizeof(*limbs));
    }
    for (auto* padded : {&pa, &pb, &pc}) {
        OPENSSL_cleanse(*padded, sizeof(*padded));
    }
    OPENSSL_cleanse(s, sizeof(s));
    return out;
}

const ScalarBytes& ScMinusOne() {
    static const ScalarBytes minusOne = {0xec, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7,
                                         0xa2, 0xde, 0xf9, 0xde, 0x14, 0,    0,    0,    0,    0,    0,
                                         0,    0,    0,    0,    0,    0,    0,    0,    0,    0x10};
    return minusOne;
}

ScalarBytes ScNegate(const ScalarBytes& a) {
    return ScMulAdd(a, ScMinusOne(), ScalarBytes{});
}

}  // namespace velkor::core::monero::crypto
