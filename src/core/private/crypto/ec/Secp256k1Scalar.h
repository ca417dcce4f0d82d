#pragma once

// Integers modulo the secp256k1 group order n for secret arithmetic (nonces, signatures,
// proof responses). Every operation runs in time independent of the values; the value is
// wiped when the object goes.

#include <array>
#include <cstdint>

namespace velkor::core::crypto::ec::secp256k1 {

class Secp256k1Scalar {
public:
    Secp256k1Scalar() = default;
    ~Secp256k1Scalar();
    Secp256k1Scalar(const Secp256k1Scalar&) = default;
    Secp256k1Scalar& operator=(const Secp256k1Scalar&) = default;

    // 32 big-endian bytes. `valid` becomes false when the value is n or more; the result is
    // then the value minus n (below n, since 2^256 < 2n).
    static Secp256k1Scalar FromBytes(const uint8_t* bigEndian, bool& valid);
    static Secp256k1Scalar FromUint(uint64_t value);

    std::array<uint8_t, 32> ToBytes() const;  // big-endian

    Secp256k1Scalar operator+(const Secp256k1Scalar& other) const;
    Secp256k1Scalar operator-(const Secp256k1Scalar& other) const;
    Secp256k1Scalar operator*(const Secp256k1Scalar& other) const;
    Secp256k1Scalar Negate() const;
    // The inverse (zero stays zero), by a fixed exponentiation to n - 2.
    Secp256k1Scalar Inverse() const;

    bool IsZero() const;
    // All ones when the value is above (n - 1) / 2, else zero.
    uint64_t HighMask() const;
    // All ones when the values are equal, else zero.
    uint64_t EqualMask(const Secp256k1Scalar& other) const;
    // `ifSet` where mask is all ones, `otherwise` where it is zero.
    static Secp256k1Scalar Select(uint64_t mask, const Secp256k1Scalar& ifSet,
                                  const Secp256k1Scalar& otherwise);

private:
    std::array<uint64_t, 4> v_{};  // least significant limb first
};

}  // namespace velkor::core::crypto::ec::secp256k1
