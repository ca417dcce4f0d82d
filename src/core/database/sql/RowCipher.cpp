/*
 * Encrypts and decrypts single rows with a key and IV that are computed anew on each call.
 * EncryptRow and DecryptRow both get them from MakeCipherParams, so a row can be read back only
 * with the same secret, client UUID and row key text. The Base64 step is separate: a caller
 * applies ToColumnText after encrypting and FromColumnText before decrypting.
 */
#include "core/database/sql/RowCipher.h"

#include "core/identity/DatabaseSecret.h"
#include "core/private/crypto/Crypto.h"

#include <openssl/crypto.h>

namespace velkor::core::database::sql {

namespace {

// Must match the key MakeCipherParams builds, one byte for each byte of a SHA-256 digest: 32 * 8 =
// 256.
constexpr int kKeyBits = 256;

// OPENSSL_cleanse is used because a compiler may drop a plain memset on memory that is about to be
// freed. A moved-from CipherParams has empty vectors, which are skipped.
void Wipe(std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) {
        OPENSSL_cleanse(bytes.data(), bytes.size());
    }
}

void Wipe(crypto::Digest& digest) {
    OPENSSL_cleanse(digest.data(), digest.size());
}

std::vector<uint8_t> ToBytes(const QByteArray& bytes) {
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

QByteArray ToQByteArray(const std::vector<uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

CipherParams::~CipherParams() {
    Wipe(iv);
    Wipe(key);
}

std::optional<CipherParams> MakeCipherParams(const DatabaseSettings& settings, const std::string& rowKey) {
    // The client UUID is part of every row key: a row written under the null UUID (one that was
    // never saved) could not be read once the wallet stores its real one.
    if (!IsDatabaseSecret(settings.database_secret) || settings.client_uuid.isNull()) {
        return std::nullopt;
    }
    // The order of the three parts and the braces around the UUID belong to the stored format:
    // changing either gives other keys, and existing rows could no longer be decrypted.
    std::string input = settings.database_secret;
    input += settings.client_uuid.toString(QUuid::WithBraces).toStdString();
    input += rowKey;
    crypto::Digest a = crypto::Sha256(input);
    crypto::Digest b = crypto::Keccak256(input);
    OPENSSL_cleanse(input.data(), input.size());

    CipherParams params;
    params.key.resize(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        params.key[i] = a[i] ^ b[i];
    }
    // The IV follows from the key alone, so it needs no place in the column.
    crypto::Digest c = crypto::Sha256(params.key);
    crypto::Digest d = crypto::Keccak256(c.data(), c.size());
    params.iv.resize(crypto::AesIvSize());
    // Folds the 32-byte digest onto 16 bytes: i = 0 takes d[0] ^ d[16], i = 15 takes d[15] ^
    // d[31]. A longer IV would read past the digest.
    for (size_t i = 0; i < params.iv.size(); ++i) {
        params.iv[i] = d[i] ^ d[i + 16];
    }
    Wipe(a);
    Wipe(b);
    Wipe(c);
    Wipe(d);
    return params;
}

std::optional<QByteArray> EncryptRow(const DatabaseSettings& settings, const std::string& rowKey,
                                     const QByteArray& plaintext) {
    const auto params = MakeCipherParams(settings, rowKey);
    if (!params) {
        return std::nullopt;
    }
    std::vector<uint8_t> plain = ToBytes(plaintext);
    auto cipher = crypto::AesCbcEncrypt(kKeyBits, params->iv, params->key, plain);
    // Done before the result is checked, so the failure path clears this copy too.
    Wipe(plain);
    if (!cipher) {
        return std::nullopt;
    }
    return ToQByteArray(*cipher);
}

std::optional<QByteArray> DecryptRow(const DatabaseSettings& settings, const std::string& rowKey,
                                     const QByteArray& ciphertext) {
    const auto params = MakeCipherParams(settings, rowKey);
    // Zero is a multiple of the block size, so empty input needs its own test. Padding adds at
    // least one byte: even an empty plaintext encrypts to 16 bytes.
    if (!params || ciphertext.isEmpty() || ciphertext.size() % qsizetype(crypto::AesIvSize()) != 0) {
        return std::nullopt;
    }
    auto plain = crypto::AesCbcDecrypt(kKeyBits, params->iv, params->key, ToBytes(ciphertext));
    if (!plain) {
        return std::nullopt;
    }
    // A deep copy, so wiping the source leaves the result intact.
    QByteArray result = ToQByteArray(*plain);
    Wipe(*plain);
    return result;
}

QByteArray ToColumnText(const QByteArray& ciphertext) {
    return ciphertext.toBase64(QByteArray::Base64Encoding);
}

QByteArray FromColumnText(const QByteArray& column) {
    // An empty column decodes to an empty array, which DecryptRow refuses.
    return QByteArray::fromBase64(column, QByteArray::Base64Encoding);
}

}  // namespace velkor::core::database::sql
