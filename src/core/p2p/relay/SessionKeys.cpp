/*
 * Creates, loads and stores a secp256k1 key pair held as hex text. Generate and FromFileBytes both
 * start from raw bytes, derive the public key through PublicKeyOf and turn the result into text
 * with ToHex. ToFileBytes goes the other way, writing each key behind its length in the layout
 * that FromFileBytes checks. The private key stays readable in the struct until its holder calls
 * Wipe.
 */
#include "core/p2p/relay/SessionKeys.h"

#include "core/private/crypto/Crypto.h"
#include "core/private/crypto/ec/Secp256k1Context.h"

#include <openssl/crypto.h>
#include <secp256k1.h>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace {

using velkor::core::crypto::ec::secp256k1::Secp256k1Context;

constexpr size_t kPublicKeySize = 65;
constexpr size_t kPrivateKeySize = 32;
// 8 + 65 + 8 + 32 = 113 bytes: the public key starts at offset 8, the second length at 73 and the
// private key at 81.
constexpr size_t kFileSize = 8 + kPublicKeySize + 8 + kPrivateKeySize;

std::string ToHex(const unsigned char* bytes, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 0;
}

// Two hex digits per byte; a final single digit becomes a byte of its own.
void AppendHexBytes(const std::string& text, std::vector<unsigned char>& out) {
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        out.push_back(static_cast<unsigned char>(i + 1 < text.size() ? (high << 4) | HexDigit(text[i + 1]) : high));
    }
}

void AppendLength(uint64_t length, std::vector<unsigned char>& out) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<unsigned char>(length >> (8 * i)));
    }
}

uint64_t ReadLength(const unsigned char* bytes) {
    uint64_t length = 0;
    // The last byte is the highest, so it goes in first: 41 00 00 00 00 00 00 00 reads as 0x41,
    // which is 65.
    for (int i = 7; i >= 0; --i) {
        length = (length << 8) | bytes[i];
    }
    return length;
}

// The uncompressed public key of the secret; nothing when the secret is not a valid scalar.
std::optional<std::array<unsigned char, kPublicKeySize>> PublicKeyOf(const Secp256k1Context& context,
                                                                   const unsigned char* secret) {
    if (secp256k1_ec_seckey_verify(context.Get(), secret) != 1) {
        return std::nullopt;
    }
    secp256k1_pubkey point;
    if (secp256k1_ec_pubkey_create(context.Get(), &point, secret) != 1) {
        return std::nullopt;
    }
    std::array<unsigned char, kPublicKeySize> bytes{};
    size_t size = bytes.size();
    secp256k1_ec_pubkey_serialize(context.Get(), bytes.data(), &size, &point, SECP256K1_EC_UNCOMPRESSED);
    return bytes;
}

}  // namespace

SessionKeys SessionKeys::Generate() {
    const Secp256k1Context context;
    std::array<unsigned char, kPrivateKeySize> secret{};
    // A uniformly random scalar from 1 to the group order minus 1: redraw the rare values outside.
    for (;;) {
        velkor::core::crypto::RandomBytes(secret.size(), secret.data());
        if (const auto publicKey = PublicKeyOf(context, secret.data())) {
            SessionKeys keys{ToHex(publicKey->data(), publicKey->size()), ToHex(secret.data(), secret.size())};
            // The caller gets the hex copy in keys; the raw secret would otherwise stay behind in
            // stack memory.
            OPENSSL_cleanse(secret.data(), secret.size());
            return keys;
        }
    }
}

std::optional<SessionKeys> SessionKeys::FromFileBytes(const std::vector<unsigned char>& bytes) {
    // The size test comes first because the length reads and bytes[8] after it rely on all 113
    // bytes being there.
    if (bytes.size() != kFileSize || ReadLength(bytes.data()) != kPublicKeySize ||
        ReadLength(bytes.data() + 8 + kPublicKeySize) != kPrivateKeySize || bytes[8] != 0x04) {
        return std::nullopt;
    }
    const unsigned char* publicKey = bytes.data() + 8;
    const unsigned char* secret = bytes.data() + 16 + kPublicKeySize;
    const Secp256k1Context context;
    const auto derived = PublicKeyOf(context, secret);
    // A secret outside the valid range derives nothing, and a public key that belongs to another
    // secret differs here, so mismatched halves are turned away.
    if (!derived || !std::equal(derived->begin(), derived->end(), publicKey)) {
        return std::nullopt;
    }
    return SessionKeys{ToHex(publicKey, kPublicKeySize), ToHex(secret, kPrivateKeySize)};
}

std::vector<unsigned char> SessionKeys::ToFileBytes() const {
    std::vector<unsigned char> bytes;
    bytes.reserve(kFileSize);
    // Rounds up to match AppendHexBytes, which gives an odd last digit its own byte: 130 digits
    // make 65 and 64 make 32, while 3 would make 2.
    AppendLength((address.size() + 1) / 2, bytes);
    AppendHexBytes(address, bytes);
    AppendLength((privateKey.size() + 1) / 2, bytes);
    AppendHexBytes(privateKey, bytes);
    return bytes;
}

void SessionKeys::Wipe() {
    // A plain fill of memory that is about to be freed may be optimised away, which
    // OPENSSL_cleanse prevents. The strings keep their length and hold zero bytes afterwards.
    OPENSSL_cleanse(address.data(), address.size());
    OPENSSL_cleanse(privateKey.data(), privateKey.size());
}
