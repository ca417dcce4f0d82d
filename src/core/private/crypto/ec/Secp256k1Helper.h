#pragma once

// An owner of the library objects for one secp256k1 point: the curve group, the point and a
// big-number context. Public points only: the conversions are variable time.

#include "core/private/crypto/ec/CustomDelete.h"
#include "core/private/crypto/ec/EndianType.h"

#include <openssl/bn.h>
#include <openssl/ec.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace velkor::core::crypto::ec::secp256k1 {

using Scalar = std::array<uint8_t, 32>;
using Point = std::array<uint8_t, 33>;
using UncompressedPoint = std::array<uint8_t, 65>;

class Secp256k1Helper {
public:
    template <typename T>
    using CustomDelete = ec::CustomDelete<T>;

    // Group, a new point (at infinity) and a context. Throws "EC_GROUP_new_by_curve_name failed",
    // "EC_POINT_new failed" or "BN_CTX_new failed".
    Secp256k1Helper();
    // As above with the point set from its compressed bytes; also throws
    // "EC_POINT_hex2point failed" when the bytes are not a point of the curve.
    explicit Secp256k1Helper(const Point& point);

    Secp256k1Helper(const Secp256k1Helper&) = delete;
    Secp256k1Helper& operator=(const Secp256k1Helper&) = delete;

    // The compressed point's bytes. Throws "EC_POINT_point2hex failed".
    std::vector<uint8_t> GetPointBytes() const;
    // The 65-byte uncompressed point. Throws "invalid conversion" when not 65 bytes.
    UncompressedPoint GetUncompressedPoint() const;
    // The compressed point in a 33-byte array.
    Point GetPoint() const;

    // scalar (little-endian; secret) times the generator. Throws "EC_POINT_mul failed" or
    // "point is at infinity" for a scalar that is zero modulo the group order.
    static Point Multiply(const Scalar& scalar);

private:
    std::unique_ptr<char, CustomDelete<char>> PointToHexString(point_conversion_form_t form) const;
    static std::unique_ptr<BIGNUM, CustomDelete<BIGNUM>> ToBigNum(const std::vector<uint8_t>& bytes,
                                                                  EndianType order);
    std::vector<uint8_t> HexPointBytes(point_conversion_form_t form) const;

    std::unique_ptr<EC_GROUP, CustomDelete<EC_GROUP>> group_;
    std::unique_ptr<EC_POINT, CustomDelete<EC_POINT>> point_;
    std::unique_ptr<BN_CTX, CustomDelete<BN_CTX>> context_;
};

}  // namespace velkor::core::crypto::ec::secp256k1
