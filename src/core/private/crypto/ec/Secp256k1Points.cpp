/*
 * Point operations over libsecp256k1 that report failure as an empty optional. Bytes enter through
 * ParseCompressed, the parsed points are multiplied, summed, negated or selected, and
 * SerializeCompressed turns them back into 33 bytes. Multiplication by a secret scalar goes
 * through MulGenerator or MulPoint, which wipe their scalar bytes, while MulPointVartime is for
 * public scalars. The library has no form for the point at infinity, so a result that would be
 * infinity comes back empty.
 */
#include "core/private/crypto/ec/Secp256k1Points.h"

#include <secp256k1_ecdh.h>

#include <openssl/crypto.h>

#include <cstring>
#include <vector>

namespace velkor::core::crypto::ec::secp256k1 {

namespace {

// Hands the shared point out whole (x then y) instead of hashing it, turning the library's
// constant-time multiplication into a general one.
int CopyPoint(unsigned char* output, const unsigned char* x32, const unsigned char* y32, void*) {
    // 04 marks the uncompressed form, x then y, which MulPoint parses back into a point. Returning
    // 0 would make secp256k1_ecdh report failure.
    output[0] = 0x04;
    std::memcpy(output + 1, x32, 32);
    std::memcpy(output + 33, y32, 32);
    return 1;
}

}  // namespace

std::optional<secp256k1_pubkey> ParseCompressed(const secp256k1_context* ctx, const uint8_t* bytes) {
    if (bytes[0] != 0x02 && bytes[0] != 0x03) {
        return std::nullopt;
    }
    secp256k1_pubkey point;
    if (secp256k1_ec_pubkey_parse(ctx, &point, bytes, 33) != 1) {
        return std::nullopt;
    }
    // Only bytes that serialise back to themselves are accepted, so equal points have equal
    // encodings and can be compared as bytes.
    if (std::memcmp(SerializeCompressed(ctx, point).data(), bytes, 33) != 0) {
        return std::nullopt;
    }
    return point;
}

PointBytes33 SerializeCompressed(const secp256k1_context* ctx, const secp256k1_pubkey& point) {
    PointBytes33 out{};
    // The library reads size as the room available and overwrites it with the length written, 33
    // for the compressed form.
    size_t size = out.size();
    secp256k1_ec_pubkey_serialize(ctx, out.data(), &size, &point, SECP256K1_EC_COMPRESSED);
    return out;
}

std::optional<secp256k1_pubkey> MulGenerator(const secp256k1_context* ctx, const Secp256k1Scalar& scalar) {
    auto bytes = scalar.ToBytes();
    secp256k1_pubkey point;
    // Fails for a zero scalar, whose product would be infinity.
    const int ok = secp256k1_ec_pubkey_create(ctx, &point, bytes.data());
    // Wiped before the result is tested, so the failure path leaves no scalar bytes either.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    if (ok != 1) {
        return std::nullopt;
    }
    return point;
}

std::optional<secp256k1_pubkey> MulPoint(const secp256k1_context* ctx, const secp256k1_pubkey& point,
                                         const Secp256k1Scalar& scalar) {
    auto bytes = scalar.ToBytes();
    uint8_t uncompressed[65];
    // With CopyPoint in place of the default hash, the 65 bytes receive the product itself. A zero
    // scalar is refused.
    const int ok = secp256k1_ecdh(ctx, uncompressed, &point, bytes.data(), CopyPoint, nullptr);
    OPENSSL_cleanse(bytes.data(), bytes.size());
    if (ok != 1) {
        return std::nullopt;
    }
    secp256k1_pubkey result;
    const int parsed = secp256k1_ec_pubkey_parse(ctx, &result, uncompressed, sizeof(uncompressed));
    // The product of a secret scalar may itself be a shared secret, so its raw coordinates are
    // cleared whether or not parsing succeeded.
    OPENSSL_cleanse(uncompressed, sizeof(uncompressed));
    if (parsed != 1) {
        return std::nullopt;
    }
    return result;
}

std::optional<secp256k1_pubkey> MulPointVartime(const secp256k1_context* ctx, const secp256k1_pubkey& point,
                                                const Secp256k1Scalar& scalar) {
    const auto bytes = scalar.ToBytes();
    // The library multiplies in place, so it works on a copy and the caller's point is unchanged.
    secp256k1_pubkey result = point;
    if (secp256k1_ec_pubkey_tweak_mul(ctx, &result, bytes.data()) != 1) {
        return std::nullopt;
    }
    return result;
}

std::optional<secp256k1_pubkey> SumPoints(const secp256k1_context* ctx, const secp256k1_pubkey* const* points,
                                          size_t count) {
    secp256k1_pubkey sum;
    // Fails when the points cancel, as P and -P do. The library requires at least one point, so
    // count must not be 0.
    if (secp256k1_ec_pubkey_combine(ctx, &sum, points, count) != 1) {
        return std::nullopt;
    }
    return sum;
}

std::optional<secp256k1_pubkey> SumPoints(const secp256k1_context* ctx,
                                          std::initializer_list<const secp256k1_pubkey*> points) {
    // An initializer_list stores its elements contiguously, so begin() serves as the pointer
    // array.
    return SumPoints(ctx, points.begin(), points.size());
}

secp256k1_pubkey NegatePoint(const secp256k1_context* ctx, const secp256k1_pubkey& point) {
    secp256k1_pubkey negated = point;
    // Negation cannot fail for a parsed point.
    if (secp256k1_ec_pubkey_negate(ctx, &negated) != 1) {
        return point;
    }
    return negated;
}

void SelectPoint(uint64_t mask, const secp256k1_pubkey& ifSet, secp256k1_pubkey& target) {
    // The mask must be all ones or all zeros, as only its low byte is used.
    const auto byteMask = static_cast<unsigned char>(mask);
    for (size_t i = 0; i < sizeof(target.data); ++i) {
        // Example with mask FF: target 5A and ifSet 3C differ by 66, and 5A ^ 66 = 3C. With mask
        // 00 the target keeps 5A. Both cases touch the same bytes, so the choice does not show in
        // the timing.
        target.data[i] ^= static_cast<unsigned char>((target.data[i] ^ ifSet.data[i]) & byteMask);
    }
}

Secp256k1Scalar XCoordinateScalar(const PointBytes33& point) {
    bool below = false;
    // Skips the prefix byte, so P and -P give the same scalar. An x coordinate can be n or more,
    // in which case it is taken modulo n and the below flag is ignored.
    return Secp256k1Scalar::FromBytes(point.data() + 1, below);
}

}  // namespace velkor::core::crypto::ec::secp256k1
