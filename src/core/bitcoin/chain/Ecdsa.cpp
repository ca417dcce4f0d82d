#include "core/bitcoin/chain/Ecdsa.h"

#include "core/private/crypto/Secp256k1SharedContext.h"

#include <secp256k1.h>

namespace velkor::core::bitcoin::chain {

namespace {

const secp256k1_context* Context() { return crypto::SharedSecp256k1Context(); }

// Parses the compact form; false when r or s is not below the group order.
bool ParseCompact(const CompactSignature& compact, secp256k1_ecdsa_signature& signature) {
    return secp256k1_ecdsa_signature_parse_compact(Context(), &signature, compact.data()) == 1;
}

}  // namespace

std::optional<CompactSignature> SignCompact(const Hash32& hash, const Bytes& secret) {
    if (secret.size() != 32) {
        return std::nullopt;
    }
    secp256k1_ecdsa_signature signature;
    // The library's default nonce is RFC 6979 and its signatures are normalised to low s.
    if (secp256k1_ecdsa_sign(Context(), &signature, hash.data(), secret.data(), nullptr, nullptr) != 1) {
        return std::nullopt;
    }
    CompactSignature compact{};
    secp256k1_ecdsa_signature_serialize_compact(Context(), compact.data(), &signature);
    return compact;
}

bool VerifyCompact(const Hash32& hash, const CompactSignature& signature, const Bytes& publicKey) {
    if (publicKey.empty()) {
        return false;
    }
    secp256k1_ecdsa_signature parsed;
    secp256k1_pubkey key;
    if (!ParseCompact(signature, parsed) ||
        secp256k1_ec_pubkey_parse(Context(), &key, publicKey.data(), publicKey.size()) != 1) {
        return false;
    }
    return secp256k1_ecdsa_verify(Context(), &parsed, hash.data(), &key) == 1;
}

std::optional<Bytes> CompactToDer(const CompactSignature& signature) {
    secp256k1_ecdsa_signature parsed;
    if (!ParseCompact(signature, parsed)) {
        return std::nullopt;
    }
    Bytes der(72, 0);
    size_t length = der.size();
    if (secp256k1_ecdsa_signature_serialize_der(Context(), der.data(), &length, &parsed) != 1) {
        return std::nullopt;
    }
    der.resize(length);
    return der;
}

std::optional<CompactSignature> DerToCompact(const Bytes& der) {
    secp256k1_ecdsa_signature parsed;
    if (der.empty() || secp256k1_ecdsa_signature_parse_der(Context(), &parsed, der.data(), der.size()) != 1) {
        return std::nullopt;
    }
    CompactSignature compact{};
    secp256k1_ecdsa_signature_serialize_compact(Context(), compact.data(), &parsed);
    // The parser turns values not below the order into zero; the round trip refuses them and
    // any encoding that is not the one canonical form.
    const auto canonical = CompactToDer(compact);
    if (!canonical || *canonical != der) {
        return std::nullopt;
    }
    return compact;
}

std::optional<Bytes> PublicKeyOf(const Bytes& secret) {
    secp256k1_pubkey key;
    if (secret.size() != 32 || secp256k1_ec_pubkey_create(Context(), &key, secret.data()) != 1) {
        return std::nullopt;
    }
    Bytes out(33, 0);
    size_t length = out.size();
    secp256k1_ec_pubkey_serialize(Context(), out.data(), &length, &key, SECP256K1_EC_COMPRESSED);
    return out;
}

}  // namespace velkor::core::bitcoin::chain
