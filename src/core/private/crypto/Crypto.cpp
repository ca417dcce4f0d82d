/*
 * Computes digests, fills buffers with random bytes and runs AES-CBC on top of OpenSSL, Crypto++
 * and Qt. The text and vector overloads reduce to a pointer and a size, and the composed digests
 * chain the plain ones. Digest and random failures surface as std::runtime_error, while both AES
 * directions share one routine that answers failure with an empty optional. What persists between
 * calls is the fetched SHA-256 method and the cipher registration flag, each set up once under a
 * guard.
 */
#include "core/private/crypto/Crypto.h"

#include "app/utils/ThreadSafety.h"

#include <crypto++/keccak.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArrayView>

#include <algorithm>
#include <climits>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace velkor::core::crypto {

// The inputs are often secrets (phrases, passwords, seeds, key material) and so are many of the
// digests. SHA-256 and Keccak-256 therefore run in libraries that wipe their state when it goes,
// and read the input where it lies, without the copies a Qt byte array would leave in freed
// memory.
Digest Hash(const void* data, size_t size, QCryptographicHash::Algorithm algorithm) {
    Digest digest{};
    if (algorithm == QCryptographicHash::Sha256) {
        unsigned int written = 0;
        if (EVP_Digest(data, size, digest.data(), &written, EVP_sha256(), nullptr) != 1 ||
            written != digest.size()) {
            throw std::runtime_error("sha256 failed");
        }
        return digest;
    }
    if (algorithm == QCryptographicHash::Keccak_256) {
        CryptoPP::Keccak_256 keccak;
        keccak.Update(static_cast<const CryptoPP::byte*>(data), size);
        keccak.Final(digest.data());
        return digest;
    }
    QCryptographicHash hash(algorithm);
    // The remaining algorithms go through Qt; the view hands over the input without copying it.
    hash.addData(QByteArrayView(static_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QByteArrayView result = hash.resultView();
    // The smaller size wins, so neither array is overrun: a 20-byte SHA-1 result leaves the last
    // 12 bytes zero, and a 64-byte SHA-512 result is cut to its first 32.
    std::copy_n(reinterpret_cast<const uint8_t*>(result.data()),
                std::min<size_t>(digest.size(), static_cast<size_t>(result.size())), digest.begin());
    return digest;
}

Digest Sha256(const std::string& text) { return Sha256(text.data(), text.size()); }
Digest Sha256(const ByteVector& bytes) { return Sha256(bytes.data(), bytes.size()); }
Digest Sha256(const void* data, size_t size) {
    // The library's SHA-256 uses the processor's SHA instructions where there are any; signature
    // hashes of large transactions hash several kilobytes per input.
    static const EVP_MD* const kSha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    Digest digest{};
    unsigned int length = 0;
    // The method is fetched once and kept, which spares a provider lookup per hash. If that fetch
    // gave null, it stays null and each later call takes the fallback through Hash, which names
    // the algorithm by EVP_sha256 instead.
    if (kSha256 == nullptr || EVP_Digest(data, size, digest.data(), &length, kSha256, nullptr) != 1 ||
        length != digest.size()) {
        return Hash(data, size, QCryptographicHash::Sha256);
    }
    return digest;
}

Digest DoubleSha256(const void* data, size_t size) {
    // The second round hashes the 32 raw digest bytes, not their hex text.
    const Digest once = Sha256(data, size);
    return Sha256(once.data(), once.size());
}

Digest DoubleSha256(const ByteVector& bytes) { return DoubleSha256(bytes.data(), bytes.size()); }

Digest20 Ripemd160(const void* data, size_t size) {
    // EVP_Digest is not told how much room the output has, so it writes into a buffer large enough
    // for any OpenSSL digest; the 20 bytes are copied out once the length is confirmed.
    std::array<uint8_t, EVP_MAX_MD_SIZE> out{};
    unsigned int length = 0;
    if (EVP_Digest(data, size, out.data(), &length, EVP_ripemd160(), nullptr) != 1 || length != 20) {
        throw std::runtime_error("ripemd160 unavailable");
    }
    Digest20 digest{};
    std::copy_n(out.begin(), digest.size(), digest.begin());
    return digest;
}

Digest20 Hash160(const void* data, size_t size) {
    const Digest sha = Sha256(data, size);
    return Ripemd160(sha.data(), sha.size());
}

Digest20 Hash160(const ByteVector& bytes) { return Hash160(bytes.data(), bytes.size()); }

Digest Keccak256(const std::string& text) { return Keccak256(text.data(), text.size()); }
Digest Keccak256(const ByteVector& bytes) { return Keccak256(bytes.data(), bytes.size()); }
Digest Keccak256(const void* data, size_t size) {
    return Hash(data, size, QCryptographicHash::Keccak_256);
}

void RandomBytes(size_t size, void* out) {
    auto* bytes = static_cast<unsigned char*>(out);
    while (size > 0) {
        // RAND_bytes counts in int, so large requests are split: 3000000000 bytes become chunks of
        // 2147483647 and 852516353. A size of zero skips the loop and never touches the pointer.
        // When a later chunk fails, the earlier ones are already written, so the buffer must not
        // be used after an exception.
        const int chunk = static_cast<int>(std::min<size_t>(size, INT_MAX));
        if (RAND_bytes(bytes, chunk) != 1) {
            throw std::runtime_error("random bytes unavailable");
        }
        bytes += chunk;
        size -= static_cast<size_t>(chunk);
    }
}

ByteVector RandomBytes(size_t size) {
    ByteVector bytes(size, 0);
    RandomBytes(size, bytes.data());
    return bytes;
}

void InitCiphers() {
    static utils::Mutex mutex;
    static bool initialised = false;
    utils::LockGuard lock(mutex);
    // The lock is held until the ciphers are registered, so a second thread arriving meanwhile
    // waits and does not go on with a half-filled table.
    if (!initialised) {
        initialised = true;
        EVP_add_cipher(EVP_aes_128_cbc());
        EVP_add_cipher(EVP_aes_192_cbc());
        EVP_add_cipher(EVP_aes_256_cbc());
    }
}

namespace {

// Reports through `keyBytes` how many key bytes the chosen cipher will read; AesCbc needs it
// because OpenSSL takes the key as a bare pointer without a length.
const EVP_CIPHER* CipherFor(int keyBits, size_t& keyBytes) {
    switch (keyBits) {
    case 128:
        keyBytes = 16;
        return EVP_aes_128_cbc();
    case 192:
        keyBytes = 24;
        return EVP_aes_192_cbc();
    default:
        keyBytes = 32;
        return EVP_aes_256_cbc();
    }
}

std::optional<ByteVector> AesCbc(bool encrypt, int keyBits, const ByteVector& iv,
                                 const ByteVector& key, const ByteVector& input) {
    InitCiphers();
    size_t keyBytes = 0;
    const EVP_CIPHER* cipher = CipherFor(keyBits, keyBytes);
    // OpenSSL reads fixed amounts from the IV and the key, so short ones must be refused before
    // the call. The input limit keeps the length and up to 16 bytes of padding within int.
    if (iv.size() < AesIvSize() || key.size() < keyBytes ||
        input.size() > static_cast<size_t>(INT_MAX - 16)) {
        return std::nullopt;
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(),
                                  encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // One spare block covers the padding, which is added even to whole blocks: 20 bytes encrypt to
    // 32, 32 bytes to 48, and empty input to 16.
    ByteVector output(input.size() + AesIvSize());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), output.data(), &written, input.data(),
                         static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int finalWritten = 0;
    // On decryption Update holds back the last block until its padding can be checked here. For a
    // 20-byte text in 32 bytes, Update writes 16 and this call 4, so the resize below gives 20.
    // Bad padding or a length that is no multiple of 16 fails here.
    if (EVP_CipherFinal_ex(ctx.get(), output.data() + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<size_t>(written + finalWritten));
    return output;
}

}  // namespace

std::optional<ByteVector> AesCbcEncrypt(int keyBits, const ByteVector& iv, const ByteVector& key,
                                        const ByteVector& plaintext) {
    return AesCbc(true, keyBits, iv, key, plaintext);
}

std::optional<ByteVector> AesCbcDecrypt(int keyBits, const ByteVector& iv, const ByteVector& key,
                                        const ByteVector& ciphertext) {
    return AesCbc(false, keyBits, iv, key, ciphertext);
}

ByteVector ToByteVector(const Digest& digest) { return ByteVector(digest.begin(), digest.end()); }

}  // namespace velkor::core::crypto
