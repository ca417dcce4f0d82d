/*
 * Produces and converts secp256k1 scalars and compressed points. Scalars are kept little-endian
 * while Secp256k1Scalar works big-endian, so both scalar producers reverse the bytes on the way in
 * and again on the way out, wiping the intermediate arrays. Point conversions go through hex text
 * or FixedFromBytes and only move bytes, except DecompressPoint, which leaves the curve arithmetic
 * to Secp256k1Helper.
 */
#include "core/private/crypto/ec/Secp256k1.h"

#include "app/utils/TextUtils.h"
#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/ec/BigInt.h"
#include "core/private/crypto/ec/FixedBytes.h"
#include "core/private/crypto/ec/Secp256k1Scalar.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <stdexcept>

namespace velkor::core::crypto::ec::secp256k1 {

const bignum::BigInt& GroupOrder() {
    // A function-local static is initialised once even when several threads make the first call.
    static const bignum::BigInt order(
        boost::multiprecision::uint256_t(
            "0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEBAAEDCE6AF48A03BBFD25E8CD0364141"),
        true);
    return order;
}

// Both functions below reduce secrets. The value modulo n is formed by the constant-time scalar
// (one masked subtraction suffices, as every 256-bit value is below 2n) rather than by big-number
// division, whose running time follows the length of the value.

Scalar GenerateRandomScalar() {
    // Only a draw that is zero modulo n is repeated, and the limit stops a broken generator from
    // looping forever.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        Scalar bytes{};
        RandomBytes(bytes.size(), bytes.data());
        std::reverse(bytes.begin(), bytes.end());
        bool below = false;
        // The below flag is not consulted, because a value of n or more is already reduced here: n
        // + 5 becomes 5.
        const Secp256k1Scalar value = Secp256k1Scalar::FromBytes(bytes.data(), below);
        // The raw draw is wiped before the zero test, so a repeated attempt leaves no copy of it
        // behind.
        OPENSSL_cleanse(bytes.data(), bytes.size());
        if (!value.IsZero()) {
            auto bigEndian = value.ToBytes();
            Scalar out{};
            std::reverse_copy(bigEndian.begin(), bigEndian.end(), out.begin());
            OPENSSL_cleanse(bigEndian.data(), bigEndian.size());
            return out;
        }
    }
    throw std::runtime_error("scalar is zero");
}

Scalar ReduceScalar(const std::array<uint8_t, 32>& bytes, bool bigEndianInput) {
    // Works on a copy, so the caller's array keeps its order and stays the caller's to wipe.
    std::array<uint8_t, 32> bigEndian = bytes;
    if (!bigEndianInput) {
        std::reverse(bigEndian.begin(), bigEndian.end());
    }
    bool below = false;
    const Secp256k1Scalar value = Secp256k1Scalar::FromBytes(bigEndian.data(), below);
    OPENSSL_cleanse(bigEndian.data(), bigEndian.size());
    // Both 0 and n arrive here as zero. Neither has an inverse or gives a usable public point, so
    // they are refused rather than returned.
    if (value.IsZero()) {
        throw std::runtime_error("scalar is zero");
    }
    auto reduced = value.ToBytes();
    Scalar out{};
    std::reverse_copy(reduced.begin(), reduced.end(), out.begin());
    OPENSSL_cleanse(reduced.data(), reduced.size());
    return out;
}

UncompressedPoint DecompressPoint(const Point& point) {
    return Secp256k1Helper(point).GetUncompressedPoint();
}

std::string PointToHex(const Point& point, bool reversed) {
    std::vector<uint8_t> bytes(point.begin(), point.end());
    return velkor::utils::ToHex(bytes, reversed);
}

Point PointFromHex(const std::string& hex, bool reversed) {
    return PointFromBytes(velkor::utils::FromHex(hex), reversed);
}

Point PointFromBytes(const std::vector<uint8_t>& bytes, bool reversed) {
    // Example: the two bytes 01 02 give 01 02 followed by 31 zeros, or 02 01 followed by 31 zeros
    // when reversed.
    return FixedFromBytes<33>(bytes, reversed);
}

Point ToPoint(const Point& point, bool reversed) {
    Point out = point;
    if (reversed) {
        std::reverse(out.begin(), out.end());
    }
    return out;
}

std::vector<uint8_t> ScalarToBytes(const Scalar& scalar, bool reversed) {
    std::vector<uint8_t> bytes(scalar.begin(), scalar.end());
    if (reversed) {
        std::reverse(bytes.begin(), bytes.end());
    }
    return bytes;
}

bool PointsDiffer(const Point& a, const Point& b) {
    // Stops at the first difference, so the time depends on the contents; this suits public
    // points, not secrets.
    return !std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace velkor::core::crypto::ec::secp256k1
