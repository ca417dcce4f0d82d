#pragma once

// Digests, AES-CBC and random bytes: the only sources of these primitives in the program.

#include <QCryptographicHash>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::crypto {

using Digest = std::array<uint8_t, 32>;
using Digest20 = std::array<uint8_t, 20>;
using ByteVector = std::vector<uint8_t>;

// Digest of `size` bytes at `data` with a 32-byte algorithm; the array is zero-filled first.
// SHA-256 and Keccak-256 leave no copy of the input or the digest behind in freed memory; the
// input may be secret. Throws std::runtime_error only when the library fails.
Digest Hash(const void* data, size_t size, QCryptographicHash::Algorithm algorithm);

// SHA-256 of the input bytes (a text is hashed without a terminator). Cannot fail.
Digest Sha256(const std::string& text);
Digest Sha256(const ByteVector& bytes);
Digest Sha256(const void* data, size_t size);

// SHA-256 of the SHA-256 of the input (block, transaction and signature hashes). Cannot fail.
Digest DoubleSha256(const void* data, size_t size);
Digest DoubleSha256(const ByteVector& bytes);

// RIPEMD-160 of the input. Throws std::runtime_error("ripemd160 unavailable") only when the
// library lacks the digest.
Digest20 Ripemd160(const void* data, size_t size);

// RIPEMD-160 of the SHA-256 of the input: the key and script hash of addresses. Throws as
// Ripemd160.
Digest20 Hash160(const void* data, size_t size);
Digest20 Hash160(const ByteVector& bytes);

// Keccak-256 as Ethereum uses it (original Keccak padding), not FIPS 202 SHA3-256. Cannot fail.
Digest Keccak256(const std::string& text);
Digest Keccak256(const ByteVector& bytes);
Digest Keccak256(const void* data, size_t size);

// Fills `size` bytes at `out` from the operating system's generator through OpenSSL.
// Throws std::runtime_error("random bytes unavailable") when the generator fails: there is
// deliberately no fallback to a seeded generator, since these bytes become keys and secrets.
void RandomBytes(size_t size, void* out);

// `size` bytes from the operating system's generator; throws as above.
ByteVector RandomBytes(size_t size);

// AES-CBC with PKCS#7 padding; key bits 128, 192 or 256 (any other value acts as 256).
// Only the first 16 IV bytes and the first bits/8 key bytes are used. Empty when the IV or the
// key is too short, or the library fails (bad padding on decryption). The key is secret.
std::optional<ByteVector> AesCbcEncrypt(int keyBits, const ByteVector& iv, const ByteVector& key,
                                        const ByteVector& plaintext);
std::optional<ByteVector> AesCbcDecrypt(int keyBits, const ByteVector& iv, const ByteVector& key,
                                        const ByteVector& ciphertext);

// The AES block and IV size: 16.
constexpr size_t AesIvSize() { return 16; }

// Registers the AES-CBC ciphers with the library once per process; safe from any thread.
void InitCiphers();

// The 32 bytes of a digest as a byte vector.
ByteVector ToByteVector(const Digest& digest);

}  // namespace velkor::core::crypto
