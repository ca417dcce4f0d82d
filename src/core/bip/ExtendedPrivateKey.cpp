/*
 * Grows a tree of secp256k1 private keys in which each step is one HMAC-SHA512: the left 32 bytes
 * of the digest make the secret and the right 32 become the chain code. A seed gives the root, and
 * a child comes from its parent's chain code, its index and either the parent's secret or its
 * public key. Derivation leaves the parent unchanged apart from its cached public key. A key is
 * marked valid only after its secret has passed the curve library's check, and serialisation also
 * needs the parent fingerprint to have been recorded.
 */
#include "core/bip/ExtendedPrivateKey.h"

#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/Secp256k1SharedContext.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <secp256k1.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace velkor::core::bip {
namespace {

const secp256k1_context* Context() { return velkor::core::crypto::SharedSecp256k1Context(); }

// An HMAC-SHA512 context with its algorithm already looked up, copied for every use: looking the
// algorithm up by name on each call costs more than the digest itself. Made once, then only read.
const EVP_MAC_CTX* HmacSha512Template() {
    // Initialisation of a local static runs once even when threads race here; if it throws, the
    // next call tries again.
    static const EVP_MAC_CTX* const context = [] {
        EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        EVP_MAC_CTX* made = mac != nullptr ? EVP_MAC_CTX_new(mac) : nullptr;
        // The new context holds its own reference to the algorithm, so this one can be dropped at
        // once; freeing null does nothing.
        EVP_MAC_free(mac);
        char digest[] = "SHA512";
        // Size 0 makes OpenSSL measure the string itself.
        const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                     OSSL_PARAM_construct_end()};
        if (made == nullptr || EVP_MAC_CTX_set_params(made, params) != 1) {
            EVP_MAC_CTX_free(made);
            throw std::runtime_error("hmac-sha512 unavailable");
        }
        return made;
    }();
    return context;
}

// HMAC-SHA512 of `data` under `key` (secret); the 64 bytes land in `out`.
void HmacSha512(const uint8_t* key, std::size_t keySize, const uint8_t* data, std::size_t dataSize,
                std::array<uint8_t, 64>& out) {
    // Keying happens on a private duplicate, so the shared template never holds a key and
    // concurrent calls don't disturb each other. The owner frees the duplicate on the throwing
    // path too.
    std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context(EVP_MAC_CTX_dup(HmacSha512Template()),
                                                                      &EVP_MAC_CTX_free);
    std::size_t length = 0;
    if (!context || EVP_MAC_init(context.get(), key, keySize, nullptr) != 1 ||
        EVP_MAC_update(context.get(), data, dataSize) != 1 ||
        EVP_MAC_final(context.get(), out.data(), &length, out.size()) != 1 || length != out.size()) {
        throw std::runtime_error("hmac-sha512 failed");
    }
}

// Most significant byte first whatever the host order: 0x80000001 becomes 80 00 00 01.
void PutBigEndian(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

// Wipes a fixed buffer when the scope ends, also when a derivation step throws.
template <std::size_t N>
struct ScopedWipe {
    // Held by reference, so the buffer must be declared before its guard in order to outlive it.
    std::array<uint8_t, N>& buffer;
    ~ScopedWipe() { OPENSSL_cleanse(buffer.data(), buffer.size()); }
};

}  // namespace

ExtendedPrivateKey::ExtendedPrivateKey() = default;

ExtendedPrivateKey::~ExtendedPrivateKey() {
    Wipe();
}

// Each copy owns and wipes its own secret and takes along an already computed public key.
// Declaring the copy operations leaves the class without implicit moves, so a std::move copies as
// well.
ExtendedPrivateKey::ExtendedPrivateKey(const ExtendedPrivateKey& other) = default;

ExtendedPrivateKey& ExtendedPrivateKey::operator=(const ExtendedPrivateKey& other) = default;

void ExtendedPrivateKey::Wipe() {
    // A plain memset before destruction could be optimised away as a dead store; OPENSSL_cleanse
    // is not.
    OPENSSL_cleanse(secret_.data(), secret_.size());
    OPENSSL_cleanse(chain_code_.data(), chain_code_.size());
}

ExtendedPrivateKey ExtendedPrivateKey::FromSeed(const uint8_t* seed, std::size_t size,
                                                VersionPrefixes prefixes) {
    if (seed == nullptr || size < 16 || size > 64) {
        throw std::runtime_error("invalid seed size");
    }
    // The view's length leaves out the terminating zero, so the HMAC key is exactly 12 bytes.
    static constexpr std::string_view kSeedKey = "Bitcoin seed";
    std::array<uint8_t, 64> digest{};
    ScopedWipe<64> wipeDigest{digest};
    HmacSha512(reinterpret_cast<const uint8_t*>(kSeedKey.data()), kSeedKey.size(), seed, size, digest);
    // Reads only the first 32 bytes and rejects zero or a value not below the group order.
    if (secp256k1_ec_seckey_verify(Context(), digest.data()) != 1) {
        throw std::runtime_error("invalid master key");
    }
    // Depth, child number and parent fingerprint keep their zero defaults, which mark a master
    // key, and the fingerprint counts as known.
    ExtendedPrivateKey key;
    std::copy_n(digest.begin(), 32, key.secret_.begin());
    std::copy_n(digest.begin() + 32, 32, key.chain_code_.begin());
    key.prefixes_ = prefixes;
    key.valid_ = true;
    return key;
}

ExtendedPrivateKey ExtendedPrivateKey::DeriveChild(uint32_t index, bool withParentFingerprint) const {
    if (!valid_) {
        throw std::runtime_error("empty extended key");
    }
    // Depth is a single byte: a parent at 254 can still have a child at 255, but one more step
    // would wrap to 0 and look like a master key.
    if (depth_ == 255) {
        throw std::runtime_error("derivation too deep");
    }
    // 0x00 || secret || index for a hardened child, public key || index for a normal one.
    std::array<uint8_t, 37> data{};
    ScopedWipe<37> wipeData{data};
    // Index 44 is a normal child and 0x8000002C its hardened counterpart. Hardened input contains
    // the secret, so such children can't be derived from public data; normal input lets a holder
    // of the public key and chain code derive the matching public keys.
    if (index >= kHardenedOffset) {
        data[0] = 0;
        std::copy(secret_.begin(), secret_.end(), data.begin() + 1);
    } else {
        const CompressedPublicKey& publicKey = GetPublicKey();
        std::copy(publicKey.begin(), publicKey.end(), data.begin());
    }
    // Both branches fill exactly 33 bytes, so the index always takes bytes 33 to 36.
    PutBigEndian(data.data() + 33, index);

    std::array<uint8_t, 64> digest{};
    ScopedWipe<64> wipeDigest{digest};
    HmacSha512(chain_code_.data(), chain_code_.size(), data.data(), data.size(), digest);

    ExtendedPrivateKey child;
    // The tweak below works in place, so it is applied to the child's copy and the parent's secret
    // stays intact.
    child.secret_ = secret_;
    // Adds IL to the parent secret modulo the group order; fails when IL is not below the order
    // or the sum is zero, which makes this index unusable.
    if (secp256k1_ec_seckey_tweak_add(Context(), child.secret_.data(), digest.data()) != 1) {
        throw std::runtime_error("invalid child key");
    }
    std::copy_n(digest.begin() + 32, 32, child.chain_code_.begin());
    child.prefixes_ = prefixes_;
    child.depth_ = static_cast<uint8_t>(depth_ + 1);
    // The flag records whether the fingerprint is real, since the 0 stored when it is skipped is
    // also what a master key carries.
    child.fingerprint_known_ = withParentFingerprint;
    child.parent_fingerprint_ = withParentFingerprint ? GetFingerprint() : 0;
    child.child_number_ = index;
    child.valid_ = true;
    return child;
}

const CompressedPublicKey& ExtendedPrivateKey::GetPublicKey() const {
    if (!valid_) {
        throw std::runtime_error("empty extended key");
    }
    // Computed once per object; the point multiplication is the costly part of a normal derivation
    // step.
    if (!public_key_) {
        secp256k1_pubkey point;
        if (secp256k1_ec_pubkey_create(Context(), &point, secret_.data()) != 1) {
            throw std::runtime_error("public key creation failed");
        }
        CompressedPublicKey serialized{};
        // Holds the buffer's capacity on entry and the number of bytes written on return.
        std::size_t length = serialized.size();
        if (secp256k1_ec_pubkey_serialize(Context(), serialized.data(), &length, &point,
                                          SECP256K1_EC_COMPRESSED) != 1 ||
            length != serialized.size()) {
            throw std::runtime_error("public key creation failed");
        }
        public_key_ = serialized;
    }
    return *public_key_;
}

uint32_t ExtendedPrivateKey::GetFingerprint() const {
    const CompressedPublicKey& publicKey = GetPublicKey();
    const auto ripemd = velkor::core::crypto::Hash160(publicKey.data(), publicKey.size());
    // Bytes are widened before shifting because a promoted signed int would overflow for values
    // from 0x80 up. Bytes 12 34 56 78 give 0x12345678.
    return (uint32_t{ripemd[0]} << 24) | (uint32_t{ripemd[1]} << 16) | (uint32_t{ripemd[2]} << 8) | ripemd[3];
}

SerializedKey ExtendedPrivateKey::SerializePrivate() const {
    if (!valid_) {
        throw std::runtime_error("empty extended key");
    }
    if (!fingerprint_known_) {
        throw std::runtime_error("parent fingerprint unknown");
    }
    // Offsets: version 0, depth 4, parent fingerprint 5, child number 9, chain code 13, key
    // material 45 to 77.
    SerializedKey out{};
    PutBigEndian(out.data(), prefixes_.private_prefix);
    out[4] = depth_;
    PutBigEndian(out.data() + 5, parent_fingerprint_);
    PutBigEndian(out.data() + 9, child_number_);
    std::copy(chain_code_.begin(), chain_code_.end(), out.begin() + 13);
    // The zero byte pads the 32-byte secret to the 33 bytes of a compressed public key, so both
    // forms have the same length.
    out[45] = 0;
    std::copy(secret_.begin(), secret_.end(), out.begin() + 46);
    return out;
}

SerializedKey ExtendedPrivateKey::SerializePublic() const {
    // An empty key passes this test and is rejected by GetPublicKey below, with the message for
    // empty keys.
    if (valid_ && !fingerprint_known_) {
        throw std::runtime_error("parent fingerprint unknown");
    }
    SerializedKey out{};
    const CompressedPublicKey& publicKey = GetPublicKey();
    PutBigEndian(out.data(), prefixes_.public_prefix);
    out[4] = depth_;
    PutBigEndian(out.data() + 5, parent_fingerprint_);
    PutBigEndian(out.data() + 9, child_number_);
    std::copy(chain_code_.begin(), chain_code_.end(), out.begin() + 13);
    // All 33 bytes are used, the leading parity byte landing at offset 45 where the private form
    // has its zero.
    std::copy(publicKey.begin(), publicKey.end(), out.begin() + 45);
    return out;
}

}  // namespace velkor::core::bip
