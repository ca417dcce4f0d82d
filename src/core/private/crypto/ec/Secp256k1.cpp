#include "core/private/crypto/ec/Secp256k1.h"

#include "app/utils/TextUtils.h"
#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/ec/FixedBytes.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <stdexcept>

namespace velkor::core::crypto::ec::secp256k1 {

namespace {

// The little-endian number in 32 zero-padded bytes; more than 32 bytes fail.
Scalar ToScalar(const bignum::BigInt& number) {
    std::vector<uint8_t> bytes = number.ToBytes(EndianType::LittleEndian);
    if (bytes.size() > 32) {
        throw std::runtime_error("invalid data size");
    }
    Scalar out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return out;
}

}  // namespace

const bignum::BigInt& GroupOrder() {
    static const bignum::BigInt order(
        boost::multiprecision::uint256_t(
            "0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEBAAEDCE6AF48A03BBFD25E8CD0364141"),
        true);
    return order;
}

Scalar GenerateRandomScalar() {
    bignum::BigInt number;
    bool found = false;
    for (int attempt = 0; attempt < 1000 && !found; ++attempt) {
        Scalar bytes{};
        RandomBytes(bytes.size(), bytes.data());
        std::reverse(bytes.begin(), bytes.end());
        number.FromBytes(bytes.data(), bytes.size());
        OPENSSL_cleanse(bytes.data(), bytes.size());
        number.Mod(GroupOrder());
        found = !number.IsZero();
    }
    if (!found) {
        throw std::runtime_error("scalar is zero");
    }
    Scalar scalar = ToScalar(number);
    const Scalar reduced = ReduceScalar(scalar, false);
    OPENSSL_cleanse(scalar.data(), scalar.size());
    return reduced;
}

Scalar ReduceScalar(const std::array<uint8_t, 32>& bytes, bool bigEndianInput) {
    std::array<uint8_t, 32> bigEndian = bytes;
    if (!bigEndianInput) {
        std::reverse(bigEndian.begin(), bigEndian.end());
    }
    bignum::BigInt number;
    number.FromBytes(bigEndian.data(), bigEndian.size());
    OPENSSL_cleanse(bigEndian.data(), bigEndian.size());
    number.Mod(GroupOrder());
    if (number.IsZero()) {
        throw std::runtime_error("scalar is zero");
    }
    return ToScalar(number);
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
    return !std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace velkor::core::crypto::ec::secp256k1
