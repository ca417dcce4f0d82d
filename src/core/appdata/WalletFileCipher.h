#pragma once

// The encryption of wallet file format 3: a key stretched from the password with Argon2id over a
// random salt, and XChaCha20-Poly1305 over the document text. Every byte of the file is also
// covered by a plain SHA-256 checksum, so a damaged file is told apart from a wrong password.
//
// Layout, every integer little-endian:
//   0   4   format, 3
//   4   4   key derivation algorithm, 2 (Argon2id version 1.3)
//   8   8   Argon2 passes
//   16  8   Argon2 memory in bytes
//   24  16  salt
//   40  24  nonce
//   64  16  client id: the document's client UUID (RFC 4122 byte order), zero when it has none
//   80  n   ciphertext of the n - 16 bytes of document text, then the 16-byte tag; the first 80
//           bytes of the file are its associated data
//   end 32  SHA-256 of every byte before it
//
// The client id is no secret (peers see it with every order), but the encrypted store rows are
// keyed with it: kept readable, it lets a wallet whose password is lost be re-created from its
// seed phrase with its store intact.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkor::core::appdata {

class WalletFileCipher {
public:
    // The cost of one key derivation. The defaults take about half a second and 256 MiB on the
    // machines the program is built for, which is what one unlock may cost.
    struct KeyParameters {
        uint64_t passes = 2;
        uint64_t memoryBytes = uint64_t{256} << 20;
    };

    enum class OpenError { WrongPassword, Damaged, OutOfMemory };

    static constexpr uint32_t kFormat = 3;
    static constexpr size_t kHeaderSize = 80;
    using ClientId = std::array<uint8_t, 16>;
    static constexpr size_t kTagSize = 16;
    static constexpr size_t kChecksumSize = 32;

    // The parameters new files are written with.
    static KeyParameters WriteParameters();
    // Replaces the parameters new files are written with (tests use cheap ones); files already
    // written keep theirs, which are read from the file.
    static void SetWriteParameters(const KeyParameters& parameters);

    // The whole file for `text` (secret) under `password` (secret), with a fresh salt and nonce;
    // empty when the key cannot be derived (not enough memory) or the random source fails.
    static std::optional<std::vector<uint8_t>> Seal(const uint8_t* text, size_t size,
                                                    const std::string& password, const ClientId& clientId);
    // The client id of an undamaged format-3 file, read without the password; empty for another
    // format, a damaged file or a file without one.
    static std::optional<ClientId> ReadClientId(const std::vector<uint8_t>& file);
    // The document text of a whole file (secret); empty with `error` set when the checksum or the
    // header shows damage, the password does not open it, or the key cannot be derived.
    static std::optional<std::vector<uint8_t>> Open(const std::vector<uint8_t>& file,
                                                    const std::string& password, OpenError* error);
};

}  // namespace velkor::core::appdata
