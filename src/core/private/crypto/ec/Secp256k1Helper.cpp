/*
 * Wraps the OpenSSL objects for one curve point and turns the point into bytes. The default
 * constructor allocates the group, point and context, and the other constructor delegates to it
 * and then parses the compressed bytes. Every output path runs through PointToHexString and
 * HexPointBytes, so points leave the library as hex text and are decoded again. Multiply is static
 * and builds a helper of its own to receive the product.
 */
#include "core/private/crypto/ec/Secp256k1Helper.h"

#include "app/utils/TextUtils.h"
#include "core/private/crypto/ec/Secp256k1.h"

#include <openssl/crypto.h>
#include <openssl/obj_mac.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace velkor::core::crypto::ec::secp256k1 {

// The pointers start empty with their deleters in place, so when a later allocation throws, the
// objects already made are freed. The group comes first because the point is created from it.
Secp256k1Helper::Secp256k1Helper()
    : group_(nullptr, CustomDelete<EC_GROUP>{[](EC_GROUP* g) { EC_GROUP_free(g); }}),
      point_(nullptr, CustomDelete<EC_POINT>{[](EC_POINT* p) { EC_POINT_free(p); }}),
      context_(nullptr, CustomDelete<BN_CTX>{[](BN_CTX* c) { BN_CTX_free(c); }}) {
    group_.reset(EC_GROUP_new_by_curve_name(NID_secp256k1));
    if (!group_) {
        throw std::runtime_error("EC_GROUP_new_by_curve_name failed");
    }
    point_.reset(EC_POINT_new(group_.get()));
    if (!point_) {
        throw std::runtime_error("EC_POINT_new failed");
    }
    context_.reset(BN_CTX_new());
    if (!context_) {
        throw std::runtime_error("BN_CTX_new failed");
    }
}

Secp256k1Helper::Secp256k1Helper(const Point& point) : Secp256k1Helper() {
    const std::string hex = PointToHex(point, false);
    // The library writes into the existing point_ and returns it, so the result is only tested for
    // null and not owned separately.
    if (EC_POINT_hex2point(group_.get(), hex.c_str(), point_.get(), context_.get()) == nullptr) {
        throw std::runtime_error("EC_POINT_hex2point failed");
    }
}

std::unique_ptr<char, Secp256k1Helper::CustomDelete<char>> Secp256k1Helper::PointToHexString(
    point_conversion_form_t form) const {
    std::unique_ptr<char, CustomDelete<char>> text(
        EC_POINT_point2hex(group_.get(), point_.get(), form, context_.get()),
        CustomDelete<char>{[](char* s) { OPENSSL_free(s); }});
    if (!text) {
        throw std::runtime_error("EC_POINT_point2hex failed");
    }
    return text;
}

std::unique_ptr<BIGNUM, Secp256k1Helper::CustomDelete<BIGNUM>> Secp256k1Helper::ToBigNum(
    const std::vector<uint8_t>& bytes, EndianType order) {
    // BN_bin2bn reads the most significant byte first, so little-endian input is reversed in a
    // private copy that is wiped below.
    std::vector<uint8_t> bigEndian = bytes;
    if (order == EndianType::LittleEndian) {
        std::reverse(bigEndian.begin(), bigEndian.end());
    }
    std::unique_ptr<BIGNUM, CustomDelete<BIGNUM>> number(
        BN_bin2bn(bigEndian.data(), static_cast<int>(bigEndian.size()), nullptr),
        CustomDelete<BIGNUM>{[](BIGNUM* n) { BN_clear_free(n); }});
    OPENSSL_cleanse(bigEndian.data(), bigEndian.size());
    if (!number) {
        throw std::runtime_error("BN_bin2bn failed");
    }
    return number;
}

std::vector<uint8_t> Secp256k1Helper::HexPointBytes(point_conversion_form_t form) const {
    const auto text = PointToHexString(form);
    return velkor::utils::FromHex(text.get());
}

std::vector<uint8_t> Secp256k1Helper::GetPointBytes() const {
    return HexPointBytes(POINT_CONVERSION_COMPRESSED);
}

UncompressedPoint Secp256k1Helper::GetUncompressedPoint() const {
    const std::vector<uint8_t> bytes = HexPointBytes(POINT_CONVERSION_UNCOMPRESSED);
    // The point at infinity encodes as the single byte 00, so a helper whose point was never set
    // ends here.
    if (bytes.size() != 65) {
        throw std::runtime_error("invalid conversion");
    }
    UncompressedPoint out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

Point Secp256k1Helper::GetPoint() const {
    const std::vector<uint8_t> bytes = GetPointBytes();
    Point out{};
    // The copy is bounded by both sizes. A shorter encoding, such as the one byte for infinity,
    // leaves the rest of the array zero.
    std::copy_n(bytes.begin(), std::min(bytes.size(), out.size()), out.begin());
    return out;
}

Point Secp256k1Helper::Multiply(const Scalar& scalar) {
    Secp256k1Helper helper;
    const auto n = ToBigNum(std::vector<uint8_t>(scalar.begin(), scalar.end()), EndianType::LittleEndian);
    // The library's constant-time ladder is used for the generator when the scalar is flagged.
    BN_set_flags(n.get(), BN_FLG_CONSTTIME);
    // The scalar in third place multiplies the generator; the two null arguments mean that no
    // second point is added.
    if (EC_POINT_mul(helper.group_.get(), helper.point_.get(), n.get(), nullptr, nullptr,
                     helper.context_.get()) != 1) {
        throw std::runtime_error("EC_POINT_mul failed");
    }
    // Zero and multiples of the group order land here. Without the test GetPoint would return 33
    // zero bytes as if they were a point.
    if (EC_POINT_is_at_infinity(helper.group_.get(), helper.point_.get()) == 1) {
        throw std::runtime_error("point is at infinity");
    }
    return helper.GetPoint();
}

}  // namespace velkor::core::crypto::ec::secp256k1
