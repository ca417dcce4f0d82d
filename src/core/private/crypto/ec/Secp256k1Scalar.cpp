/*
 * Arithmetic modulo n on four 64-bit limbs, least significant first, with carries and borrows
 * tracked by hand. Every result is brought below n before it is stored, so each residue has one
 * representation and comparisons can work on raw limbs. Choices are made by computing both
 * candidates and masking one away instead of branching. Products go through Montgomery
 * multiplication, whose constants are derived from n at compile time; stored values are plain
 * residues and enter the Montgomery domain only inside a multiplication or an inversion.
 */
#include "core/private/crypto/ec/Secp256k1Scalar.h"

#include <openssl/crypto.h>

namespace velkor::core::crypto::ec::secp256k1 {

namespace {

using Limbs = std::array<uint64_t, 4>;
using u128 = unsigned __int128;

constexpr Limbs kN = {0xBFD25E8CD0364141ULL, 0xBAAEDCE6AF48A03BULL, 0xFFFFFFFFFFFFFFFEULL,
                      0xFFFFFFFFFFFFFFFFULL};
// (n - 1) / 2, the largest value that HighMask still counts as low.
constexpr Limbs kHalfN = {0xDFE92F46681B20A0ULL, 0x5D576E7357A4501DULL, 0xFFFFFFFFFFFFFFFFULL,
                          0x7FFFFFFFFFFFFFFFULL};

// a - b, returning the borrow (0 or 1).
constexpr uint64_t SubBorrow(const Limbs& a, const Limbs& b, Limbs& out) {
    uint64_t borrow = 0;
    for (int i = 0; i < 4; ++i) {
        // An underflow wraps the 128-bit difference, so its upper half is all ones and its low bit
        // is the borrow: 0 - 1 stores 2^64 - 1 and borrows 1.
        const u128 d = static_cast<u128>(a[i]) - b[i] - borrow;
        out[i] = static_cast<uint64_t>(d);
        borrow = static_cast<uint64_t>(d >> 64) & 1;
    }
    return borrow;
}

constexpr uint64_t AddCarry(const Limbs& a, const Limbs& b, Limbs& out) {
    uint64_t carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 s = static_cast<u128>(a[i]) + b[i] + carry;
        out[i] = static_cast<uint64_t>(s);
        // Two full limbs plus a carry reach at most 2^65 - 1, so the carry is 0 or 1.
        carry = static_cast<uint64_t>(s >> 64);
    }
    return carry;
}

constexpr void SelectLimbs(uint64_t mask, const Limbs& ifSet, Limbs& target) {
    for (int i = 0; i < 4; ++i) {
        // A zero mask leaves the limb alone; all ones turns x into x ^ (x ^ y) = y. Other masks
        // would mix bits of both.
        target[i] ^= (target[i] ^ ifSet[i]) & mask;
    }
}

// t (with a fifth limb `high` of 0 or 1) minus n when t >= n; t < 2n on entry.
constexpr Limbs ReduceOnce(const Limbs& t, uint64_t high) {
    Limbs d{};
    const uint64_t borrow = SubBorrow(t, kN, d);
    Limbs out = t;
    // Subtract when the fifth limb is set or t - n did not borrow. With the fifth limb set the
    // borrow cancels against it, so the four limbs of d are exact.
    SelectLimbs(-(high | (borrow ^ 1)), d, out);
    return out;
}

constexpr uint64_t ComputeN0Inv() {
    uint64_t inv = 1;
    for (int i = 0; i < 7; ++i) {
        // Newton's iteration for an odd limb: 1 is the inverse modulo 2, and each round doubles
        // the number of correct low bits, so six rounds cover 64 and a further one changes
        // nothing.
        inv *= 2 - kN[0] * inv;
    }
    return ~inv + 1;  // -n^-1 mod 2^64
}

constexpr uint64_t kN0Inv = ComputeN0Inv();

// a * b * 2^-256 mod n for a, b < n (word-by-word Montgomery multiplication).
Limbs MontMul(const Limbs& a, const Limbs& b) {
    uint64_t t[6] = {};
    for (int i = 0; i < 4; ++i) {
        u128 c = 0;
        for (int j = 0; j < 4; ++j) {
            c = static_cast<u128>(a[j]) * b[i] + t[j] + static_cast<uint64_t>(c >> 64);
            t[j] = static_cast<uint64_t>(c);
        }
        c = static_cast<u128>(t[4]) + static_cast<uint64_t>(c >> 64);
        t[4] = static_cast<uint64_t>(c);
        t[5] = static_cast<uint64_t>(c >> 64);

        // m makes t + m * n divisible by 2^64. The lowest limb becomes zero, only its carry is
        // kept, and the loop below stores each limb one place down, which is the division.
        const uint64_t m = t[0] * kN0Inv;
        c = static_cast<u128>(m) * kN[0] + t[0];
        for (int j = 1; j < 4; ++j) {
            c = static_cast<u128>(m) * kN[j] + t[j] + static_cast<uint64_t>(c >> 64);
            t[j - 1] = static_cast<uint64_t>(c);
        }
        c = static_cast<u128>(t[4]) + static_cast<uint64_t>(c >> 64);
        t[3] = static_cast<uint64_t>(c);
        t[4] = t[5] + static_cast<uint64_t>(c >> 64);
    }
    // With a and b below n the total is below 2n, so one conditional subtraction is enough.
    const Limbs out = ReduceOnce(Limbs{t[0], t[1], t[2], t[3]}, t[4]);
    OPENSSL_cleanse(t, sizeof(t));
    return out;
}

// 2^512 mod n, the factor that brings a Montgomery product back to the plain product.
constexpr Limbs ComputeR2() {
    Limbs r{};
    const Limbs zero{};
    SubBorrow(zero, kN, r);  // 2^256 - n = 2^256 mod n
    // Each doubling multiplies by 2 modulo n, so 256 of them take 2^256 to 2^512.
    for (int i = 0; i < 256; ++i) {
        Limbs doubled{};
        const uint64_t carry = AddCarry(r, r, doubled);
        r = ReduceOnce(doubled, carry);
    }
    return r;
}

constexpr Limbs kR2 = ComputeR2();

}  // namespace

Secp256k1Scalar::~Secp256k1Scalar() {
    // Unlike a plain memset before the storage dies, this wipe is not removed by the optimiser.
    OPENSSL_cleanse(v_.data(), sizeof(v_));
}

Secp256k1Scalar Secp256k1Scalar::FromBytes(const uint8_t* bigEndian, bool& valid) {
    Limbs raw{};
    for (int i = 0; i < 4; ++i) {
        uint64_t limb = 0;
        for (int b = 0; b < 8; ++b) {
            // Limb 0 comes from bytes 24 to 31, limb 3 from bytes 0 to 7.
            limb = (limb << 8) | bigEndian[(3 - i) * 8 + b];
        }
        raw[i] = limb;
    }
    Limbs d;
    const uint64_t borrow = SubBorrow(raw, kN, d);
    valid = borrow == 1;
    Secp256k1Scalar s;
    s.v_ = raw;
    // A borrow means raw < n and gives mask 0, keeping raw; no borrow gives all ones and takes raw
    // - n. Input n + 5 yields 5 with `valid` false.
    SelectLimbs(borrow - 1, d, s.v_);
    OPENSSL_cleanse(raw.data(), sizeof(raw));
    OPENSSL_cleanse(d.data(), sizeof(d));
    return s;
}

Secp256k1Scalar Secp256k1Scalar::FromUint(uint64_t value) {
    Secp256k1Scalar s;
    // Any 64-bit value is below n, so no reduction is needed.
    s.v_[0] = value;
    return s;
}

std::array<uint8_t, 32> Secp256k1Scalar::ToBytes() const {
    std::array<uint8_t, 32> out{};
    for (int i = 0; i < 4; ++i) {
        for (int b = 0; b < 8; ++b) {
            out[(3 - i) * 8 + b] = static_cast<uint8_t>(v_[i] >> (56 - 8 * b));
        }
    }
    return out;
}

Secp256k1Scalar Secp256k1Scalar::operator+(const Secp256k1Scalar& other) const {
    Limbs sum;
    const uint64_t carry = AddCarry(v_, other.v_, sum);
    Secp256k1Scalar r;
    r.v_ = ReduceOnce(sum, carry);
    return r;
}

Secp256k1Scalar Secp256k1Scalar::operator-(const Secp256k1Scalar& other) const {
    Limbs diff;
    const uint64_t borrow = SubBorrow(v_, other.v_, diff);
    Limbs corrected;
    AddCarry(diff, kN, corrected);
    // After a borrow diff is too large by 2^256; adding n and dropping the carry corrects it. 3 -
    // 5 gives 2^256 - 2, then n - 2.
    SelectLimbs(-borrow, corrected, diff);
    Secp256k1Scalar r;
    r.v_ = diff;
    return r;
}

Secp256k1Scalar Secp256k1Scalar::operator*(const Secp256k1Scalar& other) const {
    Secp256k1Scalar r;
    // The first product carries a factor 2^-256; multiplying by 2^512 with another 2^-256 cancels
    // it.
    r.v_ = MontMul(MontMul(v_, other.v_), kR2);
    return r;
}

Secp256k1Scalar Secp256k1Scalar::Negate() const {
    // Zero does not borrow and stays zero instead of becoming n.
    return Secp256k1Scalar{} - *this;
}

Secp256k1Scalar Secp256k1Scalar::Inverse() const {
    // Square-and-multiply over the public exponent n - 2 in the Montgomery domain: the sequence
    // of operations is the same for every value.
    Limbs exponent;
    SubBorrow(kN, Limbs{2, 0, 0, 0}, exponent);
    const Limbs base = MontMul(v_, kR2);
    Limbs acc;
    SubBorrow(Limbs{}, kN, acc);  // 1 in the Montgomery domain: 2^256 mod n
    for (int bit = 255; bit >= 0; --bit) {
        acc = MontMul(acc, acc);
        const Limbs product = MontMul(acc, base);
        // The product is computed for every exponent bit and kept only where the bit is 1.
        SelectLimbs(-((exponent[bit / 64] >> (bit % 64)) & 1), product, acc);
    }
    Secp256k1Scalar r;
    // Multiplying by plain 1 removes the Montgomery factor.
    r.v_ = MontMul(acc, Limbs{1, 0, 0, 0});
    return r;
}

bool Secp256k1Scalar::IsZero() const {
    return (v_[0] | v_[1] | v_[2] | v_[3]) == 0;
}

uint64_t Secp256k1Scalar::HighMask() const {
    Limbs d;
    // Borrows exactly when the value exceeds kHalfN; equality gives zero.
    return -SubBorrow(kHalfN, v_, d);
}

uint64_t Secp256k1Scalar::EqualMask(const Secp256k1Scalar& other) const {
    uint64_t diff = 0;
    for (int i = 0; i < 4; ++i) {
        diff |= v_[i] ^ other.v_[i];
    }
    // diff == 0 -> all ones.
    return ((diff | (~diff + 1)) >> 63) - 1;
}

Secp256k1Scalar Secp256k1Scalar::Select(uint64_t mask, const Secp256k1Scalar& ifSet,
                                        const Secp256k1Scalar& otherwise) {
    Secp256k1Scalar r = otherwise;
    SelectLimbs(mask, ifSet.v_, r.v_);
    return r;
}

}  // namespace velkor::core::crypto::ec::secp256k1
