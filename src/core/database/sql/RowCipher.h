#pragma once

// The row cipher of the encrypted store tables (coin_swaps, orders, message_confirm): each row's
// AES-256-CBC key and IV are derived from the wallet's database secret, the client uuid and the
// row's key text, and the column holds the Base64 text of the ciphertext.

#include "core/identity/DatabaseSettings.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::database::sql {

// The key and IV of one row (secret); wiped when dropped.
struct CipherParams {
    std::vector<uint8_t> iv;
    std::vector<uint8_t> key;

    CipherParams() = default;
    CipherParams(const CipherParams&) = delete;
    CipherParams& operator=(const CipherParams&) = delete;
    CipherParams(CipherParams&&) noexcept = default;
    CipherParams& operator=(CipherParams&&) noexcept = default;
    ~CipherParams();
};

// Derives the row's key and IV (secret) from the settings' database secret (secret), the client
// uuid with braces and the row key text: s = secret + "{uuid}" + rowKey, key = SHA-256(s) XOR
// Keccak-256(s), iv = the two halves of Keccak-256(SHA-256(key)) XORed. Nothing when the settings
// carry no well-formed secret: rows are never keyed from public inputs alone.
std::optional<CipherParams> MakeCipherParams(const DatabaseSettings& settings, const std::string& rowKey);

// AES-256-CBC with PKCS#7 padding under the row's key; nothing without a secret or when the
// cipher fails. Deterministic: the same plaintext under the same row key gives the same bytes.
std::optional<QByteArray> EncryptRow(const DatabaseSettings& settings, const std::string& rowKey,
                                     const QByteArray& plaintext);
// The plaintext; nothing without a secret, for a length that is not a whole number of blocks or
// when the padding check fails (another wallet, another row key, damaged bytes).
std::optional<QByteArray> DecryptRow(const DatabaseSettings& settings, const std::string& rowKey,
                                     const QByteArray& ciphertext);

// The column form: standard Base64 with padding, no line breaks.
QByteArray ToColumnText(const QByteArray& ciphertext);
// Decodes the column leniently: characters outside the alphabet are skipped.
QByteArray FromColumnText(const QByteArray& column);

}  // namespace velkor::core::database::sql
