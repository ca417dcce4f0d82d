/*
 * Makes, checks, completes and opens ECDSA adaptor signatures: signatures that become valid only
 * with the secret y behind an encryption key Y = y*G. Encryption draws a nonce k, publishes R' =
 * k*G and R = k*Y with a proof that both share k, and computes s' as if R' were the nonce point,
 * but with the x coordinate of R. Decryption divides s' by y, which yields an ordinary signature
 * with nonce k*y. Recovery compares s' with the finished s to get y back, so publishing the
 * signature reveals y to whoever holds the adaptor signature.
 */
#include "core/private/crypto/ec/AdaptorSignature.h"

#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/ec/Secp256k1Context.h"
#include "core/private/crypto/ec/Secp256k1Points.h"
#include "core/private/crypto/ec/Secp256k1Scalar.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace velkor::core::crypto::ec::secp256k1 {

namespace {

// The byte layout shared by all four operations: two 33-byte compressed points R and R', then the
// 32-byte big-endian scalars s', e and z. The offsets add up as 33, 66, 98 and 130, and the last
// field ends at 162.
constexpr size_t kROffset = 0;
constexpr size_t kRPrimeOffset = 33;
constexpr size_t kSOffset = 66;
constexpr size_t kProofEOffset = 98;
constexpr size_t kProofSOffset = 130;

// Separate tags keep the hashes apart, so equal inputs cannot give the same value in two roles.
// Changing the challenge tag makes existing adaptor signatures fail verification, since the
// verifier recomputes that hash; the nonce tags matter to the signer only.
constexpr std::string_view kNonceTag = "velkor adaptor nonce";
constexpr std::string_view kProofNonceTag = "velkor adaptor proof nonce";
constexpr std::string_view kChallengeTag = "velkor adaptor dleq";

void Append(std::vector<uint8_t>& buffer, const void* data, size_t size) {
    const size_t old = buffer.size();
    buffer.resize(old + size);
    std::memcpy(buffer.data() + old, data, size);
}

void Append(std::vector<uint8_t>& buffer, std::string_view text) {
    Append(buffer, text.data(), text.size());
}

// A secret nonce from the signing key, the statement and fresh randomness: the nonce stays
// unpredictable if the generator is weak, and differs between signatures if it repeats.
Secp256k1Scalar DeriveNonce(std::string_view tag, const Secp256k1Scalar& key,
                            const PointBytes33& encryptionKey, const Message& message,
                            const std::array<uint8_t, 32>& randomness) {
    for (uint32_t counter = 0;; ++counter) {
        // The buffer is rebuilt on each round, and the counter at its end makes a rejected digest
        // lead to a different one. Without it the loop would hash the same bytes forever.
        std::vector<uint8_t> buffer;
        Append(buffer, tag);
        auto keyBytes = key.ToBytes();
        Append(buffer, keyBytes.data(), keyBytes.size());
        OPENSSL_cleanse(keyBytes.data(), keyBytes.size());
        Append(buffer, encryptionKey.data(), encryptionKey.size());
        Append(buffer, message.data(), message.size());
        Append(buffer, randomness.data(), randomness.size());
        Append(buffer, &counter, sizeof(counter));
        Digest digest = Sha256(buffer);
        OPENSSL_cleanse(buffer.data(), buffer.size());
        bool valid = false;
        const Secp256k1Scalar nonce = Secp256k1Scalar::FromBytes(digest.data(), valid);
        OPENSSL_cleanse(digest.data(), digest.size());
        // A nonce must lie between 1 and n - 1. Digests outside are drawn again, not reduced, so
        // the accepted values stay evenly spread; for SHA-256 output a second round is extremely
        // rare.
        if (valid && !nonce.IsZero()) {
            return nonce;
        }
    }
}

// The Fiat-Shamir challenge of the proof that R' and R have the same k. It covers both statements
// and both commitments, so none of them can be chosen after e is known. Encryption and
// verification must pass the points in the same order.
Secp256k1Scalar Challenge(const PointBytes33& y, const PointBytes33& r, const PointBytes33& rPrime,
                          const PointBytes33& a1, const PointBytes33& a2) {
    std::vector<uint8_t> buffer;
    // No separators are needed: after the constant tag come five points of 33 bytes each, so
    // different inputs cannot join to the same text.
    Append(buffer, kChallengeTag);
    for (const PointBytes33* p : {&y, &r, &rPrime, &a1, &a2}) {
        Append(buffer, p->data(), p->size());
    }
    const Digest digest = Sha256(buffer);
    bool below = false;
    return Secp256k1Scalar::FromBytes(digest.data(), below);
}

// Big-endian scalar of a little-endian key; `valid` is false for zero or a value not below n.
Secp256k1Scalar KeyScalar(const Scalar& littleEndian, bool& valid) {
    // Keys arrive with the lowest byte first while the scalar type reads the highest first: the
    // key bytes 01 00 ... 00 stand for the scalar 1.
    Scalar bigEndian = littleEndian;
    std::reverse(bigEndian.begin(), bigEndian.end());
    Secp256k1Scalar s = Secp256k1Scalar::FromBytes(bigEndian.data(), valid);
    OPENSSL_cleanse(bigEndian.data(), bigEndian.size());
    valid = valid && !s.IsZero();
    return s;
}

// Accepts a 32-byte field only within 1 to n - 1, so callers may invert the result.
std::optional<Secp256k1Scalar> ParseNonZero(const uint8_t* bigEndian) {
    bool valid = false;
    Secp256k1Scalar s = Secp256k1Scalar::FromBytes(bigEndian, valid);
    if (!valid || s.IsZero()) {
        return std::nullopt;
    }
    return s;
}

PointBytes33 Slice33(const AdaptorSignature& signature, size_t offset) {
    PointBytes33 out{};
    std::copy_n(signature.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
    return out;
}

// For keys supplied by the caller, where a malformed point is an error to throw. Points taken from
// a signature are parsed directly, so that verification can answer false.
secp256k1_pubkey ParseOrThrow(const secp256k1_context* ctx, const Point& point) {
    const auto parsed = ParseCompressed(ctx, point.data());
    if (!parsed) {
        throw std::runtime_error("secp256k1_ec_pubkey_parse error");
    }
    return *parsed;
}

// a*P - e*Q for public a, e: the commitments a verifier rebuilds.
std::optional<secp256k1_pubkey> CommitmentVartime(const secp256k1_context* ctx, const secp256k1_pubkey* p,
                                                  const Secp256k1Scalar& a, const secp256k1_pubkey& q,
                                                  const Secp256k1Scalar& e) {
    // A null `p` stands for the generator G, which has its own multiplication routine.
    const auto first = p == nullptr ? MulGenerator(ctx, a) : MulPointVartime(ctx, *p, a);
    // The subtraction is done by multiplying with -e and adding. A step without a representable
    // result, such as a sum at infinity, has no public key form and comes back empty.
    const auto second = MulPointVartime(ctx, q, e.Negate());
    if (!first || !second) {
        return std::nullopt;
    }
    return SumPoints(ctx, {&*first, &*second});
}

}  // namespace

AdaptorSignature AdaptorEncrypt(const Scalar& signingKey, const Point& encryptionKey,
                                const Message& message) {
    const Secp256k1Context context;
    const secp256k1_context* ctx = context.Get();
    const secp256k1_pubkey y = ParseOrThrow(ctx, encryptionKey);
    bool valid = false;
    const Secp256k1Scalar x = KeyScalar(signingKey, valid);
    if (!valid) {
        throw std::runtime_error("secp256k1_ecdsa_adaptor_encrypt error");
    }
    const PointBytes33 yBytes = SerializeCompressed(ctx, y);
    std::array<uint8_t, 32> randomness{};
    RandomBytes(randomness.size(), randomness.data());

    // Both nonces use the same randomness but differ in tag and key, the second being keyed with k
    // itself. They must never coincide: with a = k the published z would be k * (1 + e), which
    // gives away k and through s' the signing key.
    const Secp256k1Scalar k = DeriveNonce(kNonceTag, x, yBytes, message, randomness);
    const Secp256k1Scalar a = DeriveNonce(kProofNonceTag, k, yBytes, message, randomness);
    OPENSSL_cleanse(randomness.data(), randomness.size());

    // Since k and a are secret, the multiplications here use MulPoint and not the MulPointVartime
    // that serves public values in verification.
    const auto rPrime = MulGenerator(ctx, k);
    const auto r = MulPoint(ctx, y, k);
    const auto a1 = MulGenerator(ctx, a);
    const auto a2 = MulPoint(ctx, y, a);
    if (!rPrime || !r || !a1 || !a2) {
        throw std::runtime_error("secp256k1_ecdsa_adaptor_encrypt error");
    }
    const PointBytes33 rBytes = SerializeCompressed(ctx, *r);
    const PointBytes33 rPrimeBytes = SerializeCompressed(ctx, *rPrime);
    // The r of the signature comes from R = k*Y, not from R'. The finished signature has the nonce
    // k*y, and its nonce point is exactly R.
    const Secp256k1Scalar rx = XCoordinateScalar(rBytes);
    bool below = false;
    const Secp256k1Scalar m = Secp256k1Scalar::FromBytes(message.data(), below);
    // The usual ECDSA equation s' = (m + r*x) / k. Dividing it by y later gives (m + r*x) / (k*y),
    // which is a signature for the nonce point R.
    const Secp256k1Scalar sPrime = k.Inverse() * (m + rx * x);
    if (rx.IsZero() || sPrime.IsZero()) {
        throw std::runtime_error("secp256k1_ecdsa_adaptor_encrypt error");
    }
    const Secp256k1Scalar e =
        Challenge(yBytes, rBytes, rPrimeBytes, SerializeCompressed(ctx, *a1), SerializeCompressed(ctx, *a2));
    // The proof's response. A verifier gets the commitment back as z*G - e*R' = a*G, because the
    // e*k parts cancel, and likewise z*Y - e*R = a*Y.
    const Secp256k1Scalar z = a + e * k;

    AdaptorSignature out{};
    std::copy(rBytes.begin(), rBytes.end(), out.begin() + kROffset);
    std::copy(rPrimeBytes.begin(), rPrimeBytes.end(), out.begin() + kRPrimeOffset);
    const auto sBytes = sPrime.ToBytes();
    std::copy(sBytes.begin(), sBytes.end(), out.begin() + kSOffset);
    const auto eBytes = e.ToBytes();
    std::copy(eBytes.begin(), eBytes.end(), out.begin() + kProofEOffset);
    const auto zBytes = z.ToBytes();
    std::copy(zBytes.begin(), zBytes.end(), out.begin() + kProofSOffset);
    return out;
}

bool AdaptorVerify(const Point& publicKey, const Point& encryptionKey, const Message& message,
                   const AdaptorSignature& signature) {
    const Secp256k1Context context;
    const secp256k1_context* ctx = context.Get();
    // Malformed keys throw, while any defect in the signature itself gives false; callers have to
    // handle both.
    const secp256k1_pubkey x = ParseOrThrow(ctx, publicKey);
    const secp256k1_pubkey y = ParseOrThrow(ctx, encryptionKey);

    const PointBytes33 rBytes = Slice33(signature, kROffset);
    const PointBytes33 rPrimeBytes = Slice33(signature, kRPrimeOffset);
    const auto r = ParseCompressed(ctx, rBytes.data());
    const auto rPrime = ParseCompressed(ctx, rPrimeBytes.data());
    const auto sPrime = ParseNonZero(signature.data() + kSOffset);
    const auto e = ParseNonZero(signature.data() + kProofEOffset);
    const auto z = ParseNonZero(signature.data() + kProofSOffset);
    if (!r || !rPrime || !sPrime || !e || !z) {
        return false;
    }

    // The proof: z*G - e*R' and z*Y - e*R must hash back to e.
    const auto a1 = CommitmentVartime(ctx, nullptr, *z, *rPrime, *e);
    const auto a2 = CommitmentVartime(ctx, &y, *z, *r, *e);
    if (!a1 || !a2) {
        return false;
    }
    // The hash uses Y serialized again from the parsed key, as encryption does, and the points R
    // and R' as they stand in the signature.
    const Secp256k1Scalar expected = Challenge(SerializeCompressed(ctx, y), rBytes, rPrimeBytes,
                                               SerializeCompressed(ctx, *a1), SerializeCompressed(ctx, *a2));
    if (!expected.EqualMask(*e)) {
        return false;
    }

    // The signature equation: s'^-1 (m*G + r*X) = R'.
    const Secp256k1Scalar rx = XCoordinateScalar(rBytes);
    // With r = 0 the public key would drop out of the equation below, so the signature would no
    // longer depend on the signer.
    if (rx.IsZero()) {
        return false;
    }
    bool below = false;
    const Secp256k1Scalar m = Secp256k1Scalar::FromBytes(message.data(), below);
    // One inversion serves both factors: u1 = m/s' goes with G and r/s' with X. Their sum is (m +
    // r*x)/s' * G = k*G, which is R'.
    const Secp256k1Scalar w = sPrime->Inverse();
    const Secp256k1Scalar u1 = m * w;
    const auto u2x = MulPointVartime(ctx, x, rx * w);
    if (!u2x) {
        return false;
    }
    std::optional<secp256k1_pubkey> sum = u2x;
    // A message scalar of zero makes the G term the point at infinity, which a public key cannot
    // hold; the sum is then just the X term.
    if (!u1.IsZero()) {
        const auto u1g = MulGenerator(ctx, u1);
        sum = u1g ? SumPoints(ctx, {&*u1g, &*u2x}) : std::nullopt;
    }
    return sum && SerializeCompressed(ctx, *sum) == rPrimeBytes;
}

secp256k1_ecdsa_signature AdaptorDecrypt(const AdaptorSignature& signature, const Scalar& decryptionKey) {
    const Secp256k1Context context;
    const secp256k1_context* ctx = context.Get();
    bool valid = false;
    const Secp256k1Scalar y = KeyScalar(decryptionKey, valid);
    const PointBytes33 rBytes = Slice33(signature, kROffset);
    const auto r = ParseCompressed(ctx, rBytes.data());
    const auto sPrime = ParseNonZero(signature.data() + kSOffset);
    const Secp256k1Scalar rx = XCoordinateScalar(rBytes);
    // The tests come before the inversion of y, so a zero or oversized key never reaches it. The
    // proof is not examined here; that takes AdaptorVerify.
    if (!valid || !r || !sPrime || rx.IsZero()) {
        throw std::runtime_error("secp256k1_ecdsa_adaptor_decrypt error");
    }
    Secp256k1Scalar s = *sPrime * y.Inverse();
    // Both s and n - s satisfy ECDSA, but libsecp256k1 verifies only the lower one, so a high s is
    // negated. With a toy order of 13, s' = 4 and y = 3 give s = 4 * 9 = 36 mod 13 = 10, which
    // becomes 3.
    s = Secp256k1Scalar::Select(s.HighMask(), s.Negate(), s);

    std::array<uint8_t, 64> compact{};
    // The compact form is r followed by s, 32 big-endian bytes each. Here r is the x coordinate
    // taken as a scalar, the same value that AdaptorRecover later compares.
    const auto rxBytes = rx.ToBytes();
    std::copy(rxBytes.begin(), rxBytes.end(), compact.begin());
    const auto sBytes = s.ToBytes();
    std::copy(sBytes.begin(), sBytes.end(), compact.begin() + 32);
    secp256k1_ecdsa_signature out;
    if (secp256k1_ecdsa_signature_parse_compact(ctx, &out, compact.data()) != 1) {
        throw std::runtime_error("secp256k1_ecdsa_adaptor_decrypt error");
    }
    return out;
}

std::optional<Scalar> AdaptorRecover(const Point& encryptionKey, const AdaptorSignature& adaptorSignature,
                                     const secp256k1_ecdsa_signature& signature) {
    const Secp256k1Context context;
    const secp256k1_context* ctx = context.Get();
    const secp256k1_pubkey y = ParseOrThrow(ctx, encryptionKey);
    const PointBytes33 yBytes = SerializeCompressed(ctx, y);

    std::array<uint8_t, 64> compact{};
    secp256k1_ecdsa_signature_serialize_compact(ctx, compact.data(), &signature);
    const auto sPrime = ParseNonZero(adaptorSignature.data() + kSOffset);
    // The second half of the compact form is s. Zero is refused because s is inverted below.
    const auto s = ParseNonZero(compact.data() + 32);
    if (!sPrime || !s) {
        return std::nullopt;
    }
    // The signature must be the completion of this adaptor signature: same r.
    const Secp256k1Scalar rx = XCoordinateScalar(Slice33(adaptorSignature, kROffset));
    bool below = false;
    const Secp256k1Scalar sigR = Secp256k1Scalar::FromBytes(compact.data(), below);
    // A signature made with another nonce would give a quotient unrelated to y, so it is turned
    // away before any curve work.
    if (!rx.EqualMask(sigR)) {
        return std::nullopt;
    }

    // s = s'/y up to sign (decryption may have negated s), so y = +-s'/s: y*G and Y share x, and
    // the prefix tells the sign.
    Secp256k1Scalar candidate = *sPrime * s->Inverse();
    // Multiplying by G tests the candidate against Y. In the toy order of 13, s' = 4 and the
    // negated s = 3 give 4 * 9 = 36 mod 13 = 10, which is -3 and not the key 3.
    const auto point = MulGenerator(ctx, candidate);
    if (!point) {
        return std::nullopt;
    }
    const PointBytes33 pointBytes = SerializeCompressed(ctx, *point);
    // Bytes 1 to 32 are the x coordinate, which a point shares with its negative. If they differ,
    // neither sign of the candidate is the key.
    if (!std::equal(pointBytes.begin() + 1, pointBytes.end(), yBytes.begin() + 1)) {
        return std::nullopt;
    }
    // Turns the comparison into a mask for Select: all ones when the prefixes 02 and 03 differ,
    // which picks the negated candidate, otherwise zero. In the toy case -10 mod 13 = 3 restores
    // the key.
    const uint64_t flip = -static_cast<uint64_t>(pointBytes[0] != yBytes[0]);
    candidate = Secp256k1Scalar::Select(flip, candidate.Negate(), candidate);
    auto bigEndian = candidate.ToBytes();
    Scalar out{};
    // Back to lowest byte first, the order in which AdaptorDecrypt takes its key, so the result
    // can be passed on unchanged.
    std::reverse_copy(bigEndian.begin(), bigEndian.end(), out.begin());
    OPENSSL_cleanse(bigEndian.data(), bigEndian.size());
    return out;
}

}  // namespace velkor::core::crypto::ec::secp256k1
