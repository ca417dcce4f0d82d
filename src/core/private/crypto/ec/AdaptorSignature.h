#pragma once

// ECDSA adaptor signatures on secp256k1: a signature encrypted to a point Y that only the
// holder of y (Y = y*G) can complete, and from whose completed form y can be read.
// Layout, 162 bytes: R (33) | R' (33) | s' (32) | proof e (32) | proof s (32), where R = k*Y,
// R' = k*G, s' = k^-1 (m + r*x) with r the x coordinate of R, and (e, s) proves that R' and R
// share one discrete logarithm over G and Y. Scalars given and returned here are
// little-endian; scalars inside the signature are big-endian.

#include "core/private/crypto/ec/Secp256k1Helper.h"

#include <secp256k1.h>

#include <array>
#include <cstdint>
#include <optional>

namespace velkor::core::crypto::ec::secp256k1 {

using AdaptorSignature = std::array<uint8_t, 162>;
using Message = std::array<uint8_t, 32>;

// Signs `message` with the secret `signingKey`, encrypted to `encryptionKey`. Throws
// "secp256k1_ec_pubkey_parse error" for an encryption key that is no point and
// "secp256k1_ecdsa_adaptor_encrypt error" for a signing key that is zero or not below n.
AdaptorSignature AdaptorEncrypt(const Scalar& signingKey, const Point& encryptionKey, const Message& message);

// True when the adaptor signature completes, with the secret of `encryptionKey`, to a signature
// of `message` by `publicKey`. Throws "secp256k1_ec_pubkey_parse error" when either point does
// not parse; a malformed or wrong signature is false.
bool AdaptorVerify(const Point& publicKey, const Point& encryptionKey, const Message& message,
                   const AdaptorSignature& signature);

// The completed signature, normalised to low s. The decryption key is secret. Throws
// "secp256k1_ecdsa_adaptor_decrypt error" for a malformed signature or a key that is zero or not
// below n.
secp256k1_ecdsa_signature AdaptorDecrypt(const AdaptorSignature& signature, const Scalar& decryptionKey);

// The decryption key behind `encryptionKey`, read from the adaptor signature and its completed
// form; empty when they do not belong together. Throws "secp256k1_ec_pubkey_parse error" for an
// encryption key that is no point.
std::optional<Scalar> AdaptorRecover(const Point& encryptionKey, const AdaptorSignature& adaptorSignature,
                                     const secp256k1_ecdsa_signature& signature);

}  // namespace velkor::core::crypto::ec::secp256k1
