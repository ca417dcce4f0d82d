#pragma once

// ECDSA over secp256k1 through libsecp256k1: deterministic nonces (RFC 6979), low-s signatures,
// strict DER (BIP-66) and the 64-byte compact form (r then s, big-endian).

#include "core/bitcoin/chain/Bytes.h"

#include <array>
#include <optional>

namespace velkor::core::bitcoin::chain {

using CompactSignature = std::array<uint8_t, 64>;

// Signs the 32-byte hash with the secret (secret; its value is not branched on). The signature is
// low-s. No value when the secret is not 32 bytes, is zero or is not below the group order.
std::optional<CompactSignature> SignCompact(const Hash32& hash, const Bytes& secret);

// True when the signature is valid for the hash and the 33- or 65-byte public key. A high-s
// signature is refused, as standard transaction relay refuses it.
bool VerifyCompact(const Hash32& hash, const CompactSignature& signature, const Bytes& publicKey);

// The strict DER form; no value when r or s is not below the group order.
std::optional<Bytes> CompactToDer(const CompactSignature& signature);

// The compact form of a strict DER signature; no value for anything else (BER forms, excess
// padding, trailing bytes, values not below the group order).
std::optional<CompactSignature> DerToCompact(const Bytes& der);

// The 33-byte compressed public key of the secret (secret); no value for a secret that is not 32
// bytes or not a valid key.
std::optional<Bytes> PublicKeyOf(const Bytes& secret);

}  // namespace velkor::core::bitcoin::chain
