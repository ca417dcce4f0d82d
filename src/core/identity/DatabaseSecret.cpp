#include "core/identity/DatabaseSecret.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <stdexcept>

namespace velkor::core::database {

namespace {

// Names what the HMAC output is for, so the seed's other uses never give the same bytes.
constexpr char kLabel[] = "velkor wallet database row secret v1";
constexpr size_t kSecretDigits = 64;

// One hexadecimal digit of a nibble without a table lookup or a branch on the value.
char HexDigit(unsigned nibble) {
    // (9 - nibble) >> 8 is all ones exactly when nibble > 9.
    const unsigned above9 = ((9u - nibble) >> 8) & 0xffu;
    return static_cast<char>('0' + nibble + (above9 & static_cast<unsigned>('a' - '0' - 10)));
}

}  // namespace

std::string MakeDatabaseSecret(const uint8_t* seed, size_t size) {
    if (seed == nullptr || size == 0) {
        throw std::runtime_error("invalid seed");
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    const unsigned char* done =
        HMAC(EVP_sha256(), seed, static_cast<int>(size), reinterpret_cast<const unsigned char*>(kLabel),
             sizeof(kLabel) - 1, digest.data(), &length);
    if (done == nullptr || length * 2 != kSecretDigits) {
        OPENSSL_cleanse(digest.data(), digest.size());
        throw std::runtime_error("database secret unavailable");
    }
    std::string secret(kSecretDigits, '0');
    for (unsigned int i = 0; i < length; ++i) {
        secret[2 * i] = HexDigit(digest[i] >> 4);
        secret[2 * i + 1] = HexDigit(digest[i] & 0x0fu);
    }
    OPENSSL_cleanse(digest.data(), digest.size());
    return secret;
}

bool IsDatabaseSecret(const std::string& text) {
    if (text.size() != kSecretDigits) {
        return false;
    }
    unsigned bad = 0;
    for (const char c : text) {
        const unsigned u = static_cast<unsigned char>(c);
        // Each term is 1 exactly when the character lies in the range.
        const unsigned digit = ((u - '0') <= 9u) ? 1u : 0u;
        const unsigned letter = ((u - 'a') <= 5u) ? 1u : 0u;
        bad |= (digit | letter) ^ 1u;
    }
    return bad == 0;
}

}  // namespace velkor::core::database
