/*
 * Makes secp256k1 keys and signs digests with them for test transactions, next to byte-array forms
 * of the hashes those transactions need. The constructor accepts a secret only if the curve does,
 * so the other methods start from a valid key. Public keys are derived from the secret again on
 * each call, and the script builders rest on the hash of the compressed form. Signing takes a
 * finished 32-byte digest, so the caller hashes first.
 */
#include "chains/TestKey.h"

#include "core/private/crypto/Crypto.h"

#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include <stdexcept>

namespace velkor::test {

namespace {

// Made on the first call and kept until the process ends, so callers must not free it.
const secp256k1_context* Context() {
    static secp256k1_context* ctx = [] {
        secp256k1_context* c = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
        return c;
    }();
    return ctx;
}

// The pointer borrows from b and carries no length; callers make sure of the 32 bytes the library
// reads.
const unsigned char* Bytes(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}

secp256k1_pubkey PubKey(const QByteArray& secret) {
    secp256k1_pubkey pub;
    if (!secp256k1_ec_pubkey_create(Context(), &pub, Bytes(secret))) {
        throw std::runtime_error("invalid test key");
    }
    return pub;
}

// The signing calls read 32 bytes whatever the array holds, so a shorter digest would be read past
// its end.
void CheckDigest(const QByteArray& digest) {
    if (digest.size() != 32) {
        throw std::runtime_error("a digest has 32 bytes");
    }
}

}  // namespace

QByteArray Sha256(const QByteArray& data) {
    const auto d = core::crypto::Sha256(data.constData(), static_cast<size_t>(data.size()));
    return QByteArray(reinterpret_cast<const char*>(d.data()), static_cast<qsizetype>(d.size()));
}

QByteArray DoubleSha256(const QByteArray& data) {
    const auto d = core::crypto::DoubleSha256(data.constData(), static_cast<size_t>(data.size()));
    return QByteArray(reinterpret_cast<const char*>(d.data()), static_cast<qsizetype>(d.size()));
}

QByteArray Hash160(const QByteArray& data) {
    const auto d = core::crypto::Hash160(data.constData(), static_cast<size_t>(data.size()));
    return QByteArray(reinterpret_cast<const char*>(d.data()), static_cast<qsizetype>(d.size()));
}

TestKey TestKey::Random() {
    // A draw fails only when it is zero or not below the group order, a chance near 1 in 2^128.
    for (;;) {
        const auto bytes = core::crypto::RandomBytes(32);
        QByteArray secret(reinterpret_cast<const char*>(bytes.data()), 32);
        if (secp256k1_ec_seckey_verify(Context(), Bytes(secret))) {
            return TestKey(secret);
        }
    }
}

TestKey::TestKey(const QByteArray& secret) : secret_(secret) {
    // The size is tested first because the verify call reads 32 bytes without knowing the length.
    if (secret.size() != 32 || !secp256k1_ec_seckey_verify(Context(), Bytes(secret))) {
        throw std::runtime_error("invalid test key");
    }
}

QByteArray TestKey::PublicKey() const {
    secp256k1_pubkey pub = PubKey(secret_);
    unsigned char out[33];
    size_t len = sizeof(out);
    secp256k1_ec_pubkey_serialize(Context(), out, &len, &pub, SECP256K1_EC_COMPRESSED);
    return QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(len));
}

QByteArray TestKey::PublicKeyUncompressed() const {
    secp256k1_pubkey pub = PubKey(secret_);
    unsigned char out[65];
    size_t len = sizeof(out);
    secp256k1_ec_pubkey_serialize(Context(), out, &len, &pub, SECP256K1_EC_UNCOMPRESSED);
    return QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(len));
}

QByteArray TestKey::PubKeyHash() const {
    return Hash160(PublicKey());
}

QByteArray TestKey::P2wpkhScript() const {
    // 00 is the witness version and 14 pushes the 20 hash bytes, 22 bytes in all.
    return QByteArray::fromHex("0014") + PubKeyHash();
}

QByteArray TestKey::P2pkhScript() const {
    return QByteArray::fromHex("76a914") + PubKeyHash() + QByteArray::fromHex("88ac");
}

QByteArray TestKey::SignDer(const QByteArray& digest) const {
    CheckDigest(digest);
    secp256k1_ecdsa_signature sig;
    // The null nonce function selects the library's deterministic nonces: the same key and digest
    // give the same signature.
    if (!secp256k1_ecdsa_sign(Context(), &sig, Bytes(digest), Bytes(secret_), nullptr, nullptr)) {
        throw std::runtime_error("signing failed");
    }
    // Two header bytes and two integers of at most 2 + 33 bytes make 72; a shorter signature
    // brings len down.
    unsigned char der[72];
    size_t len = sizeof(der);
    secp256k1_ecdsa_signature_serialize_der(Context(), der, &len, &sig);
    return QByteArray(reinterpret_cast<const char*>(der), static_cast<qsizetype>(len));
}

std::pair<QByteArray, int> TestKey::SignRecoverable(const QByteArray& digest) const {
    CheckDigest(digest);
    secp256k1_ecdsa_recoverable_signature sig;
    if (!secp256k1_ecdsa_sign_recoverable(Context(), &sig, Bytes(digest), Bytes(secret_), nullptr, nullptr)) {
        throw std::runtime_error("signing failed");
    }
    unsigned char compact[64];
    int recid = 0;
    secp256k1_ecdsa_recoverable_signature_serialize_compact(Context(), compact, &recid, &sig);
    return {QByteArray(reinterpret_cast<const char*>(compact), 64), recid};
}

}  // namespace velkor::test
