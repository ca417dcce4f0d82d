#pragma once

// Hierarchical deterministic private keys on secp256k1: the master key of a seed and private
// child derivation, hardened and normal.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace velkor::core::bip {

// Version bytes of the serialised private and public forms.
struct VersionPrefixes {
    uint32_t private_prefix = 0;
    uint32_t public_prefix = 0;
};

inline constexpr VersionPrefixes kMainnetPrefixes{0x0488ADE4u, 0x0488B21Eu};
inline constexpr VersionPrefixes kTestnetPrefixes{0x04358394u, 0x043587CFu};

// Child numbers from this value up are hardened.
inline constexpr uint32_t kHardenedOffset = 0x80000000u;

using Secret = std::array<uint8_t, 32>;
using ChainCode = std::array<uint8_t, 32>;
using CompressedPublicKey = std::array<uint8_t, 33>;
using SerializedKey = std::array<uint8_t, 78>;

// One extended private key. The secret and the chain code are wiped when the object goes. The
// public key is computed on first use and kept, so one object must not be used from two threads
// at once without a lock.
class ExtendedPrivateKey {
public:
    // An empty key: IsValid is false and every derivation throws.
    ExtendedPrivateKey();
    ~ExtendedPrivateKey();
    ExtendedPrivateKey(const ExtendedPrivateKey& other);
    ExtendedPrivateKey& operator=(const ExtendedPrivateKey& other);

    // The master key of a 16- to 64-byte seed (secret): HMAC-SHA512 keyed with "Bitcoin seed".
    // Throws std::runtime_error on a seed of another size or an unusable result.
    static ExtendedPrivateKey FromSeed(const uint8_t* seed, std::size_t size, VersionPrefixes prefixes);

    // The private child at `index` (hardened from kHardenedOffset up). Throws std::runtime_error
    // on an empty key, a depth past 255, or the rare index whose key is unusable.
    // Without `withParentFingerprint` the child skips its parent's fingerprint, which only the
    // serialised forms need and which costs a hardened step a point multiplication; such a key
    // cannot be serialised, its own children can.
    ExtendedPrivateKey DeriveChild(uint32_t index, bool withParentFingerprint = true) const;

    bool IsValid() const { return valid_; }
    // The 32-byte secret (secret).
    const Secret& GetSecret() const { return secret_; }
    const ChainCode& GetChainCode() const { return chain_code_; }
    // The 33-byte compressed public key; throws std::runtime_error on an empty key.
    const CompressedPublicKey& GetPublicKey() const;
    // First four bytes of RIPEMD-160(SHA-256(public key)), big-endian.
    uint32_t GetFingerprint() const;

    VersionPrefixes GetPrefixes() const { return prefixes_; }
    uint8_t GetDepth() const { return depth_; }
    uint32_t GetParentFingerprint() const { return parent_fingerprint_; }
    uint32_t GetChildNumber() const { return child_number_; }

    // The 78-byte serialised forms (before Base58Check): version, depth, parent fingerprint,
    // child number, chain code, then 0x00 and the secret, or the compressed public key.
    // The private form is secret. Both throw std::runtime_error on an empty key or one derived
    // without its parent fingerprint.
    SerializedKey SerializePrivate() const;
    SerializedKey SerializePublic() const;

private:
    void Wipe();

    bool valid_ = false;
    VersionPrefixes prefixes_;
    uint8_t depth_ = 0;
    uint32_t parent_fingerprint_ = 0;
    bool fingerprint_known_ = true;
    uint32_t child_number_ = 0;
    ChainCode chain_code_{};
    Secret secret_{};
    mutable std::optional<CompressedPublicKey> public_key_;
};

}  // namespace velkor::core::bip
