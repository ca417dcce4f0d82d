/*
 * Wraps the boolean scalar and point primitives of the monero namespace in functions that return a
 * key or throw. Byte and hex input passes through KeyFromBytes, where length and order are
 * settled, before any arithmetic sees it. The arithmetic itself takes keys in little-endian order,
 * so a reversal belongs at the conversion step and must happen once.
 */
#include "core/private/crypto/ec/Ed25519.h"

#include "app/utils/TextUtils.h"
#include "core/private/crypto/ec/FixedBytes.h"
#include "core/private/crypto/ec/KeyArithmetic.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <stdexcept>

namespace velkor::core::crypto {

std::string BytesToHex(const std::array<uint8_t, 32>& bytes, bool reversed) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Reversal swaps whole bytes, not digits: a last byte 0x4f still prints as "4f", only
        // first instead of last.
        const uint8_t b = bytes[reversed ? bytes.size() - 1 - i : i];
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

}  // namespace velkor::core::crypto

namespace velkor::core::crypto::ed25519 {

namespace monero = velkor::core::monero::crypto;

// CRYPTO_memcmp reads all 32 bytes wherever the first difference lies; the array's own comparison
// may stop early and so leak its position through timing.
bool KeysDiffer(const Key& a, const Key& b) {
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) != 0;
}

Key AddPoints(const Key& a, const Key& b) {
    Key out{};
    if (!monero::PointAdd(a, b, out)) {
        throw std::runtime_error("add failed");
    }
    return out;
}

Key AddScalars(const Key& a, const Key& b) {
    Key out{};
    if (!monero::ScalarAdd(a, b, out)) {
        throw std::runtime_error("add failed");
    }
    return out;
}

Key ReduceScalar(const Key& key, bool reversed) {
    Key s = ToKey(key, reversed);
    if (!monero::ScalarReduce(s)) {
        // The local copy may hold a secret, so it is wiped before the exception leaves the
        // function.
        OPENSSL_cleanse(s.data(), s.size());
        throw std::runtime_error("failed reduce");
    }
    return s;
}

Key ReduceScalarFromBytes(const std::vector<uint8_t>& bytes, bool reversed) {
    Key key = KeyFromBytes(bytes, reversed);
    // The key is already in little-endian order here, so the flag is false: passing `reversed`
    // again would turn a full 32-byte input back around.
    const Key reduced = ReduceScalar(key, false);
    OPENSSL_cleanse(key.data(), key.size());
    return reduced;
}

Key ToKey(const std::array<uint8_t, 32>& bytes, bool reversed) {
    Key key = bytes;
    if (reversed) {
        std::reverse(key.begin(), key.end());
    }
    return key;
}

Key KeyFromBytes(const std::vector<uint8_t>& bytes, bool reversed) {
    return ec::FixedFromBytes<32>(bytes, reversed);
}

Key KeyFromHex(const std::string& hex, bool reversed) {
    std::vector<uint8_t> bytes = velkor::utils::FromHex(hex);
    // The decoded bytes may be a secret. The vector is wiped on both paths, since KeyFromBytes
    // throws on more than 32 bytes, and the exception is then passed on unchanged.
    const auto wipe = [&] { OPENSSL_cleanse(bytes.data(), bytes.size()); };
    try {
        const Key key = KeyFromBytes(bytes, reversed);
        wipe();
        return key;
    } catch (...) {
        wipe();
        throw;
    }
}

Key ScalarToPoint(const Key& scalar) {
    Key out{};
    if (!monero::ScalarToPoint(scalar, out)) {
        throw std::runtime_error("failed to convert scalar to point");
    }
    return out;
}

std::string KeyToHex(const Key& key, bool reversed) {
    return BytesToHex(key, reversed);
}

std::vector<uint8_t> KeyToBytes(const Key& key, bool reversed) {
    std::vector<uint8_t> bytes(key.begin(), key.end());
    if (reversed) {
        std::reverse(bytes.begin(), bytes.end());
    }
    return bytes;
}

}  // namespace velkor::core::crypto::ed25519
