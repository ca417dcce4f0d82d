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
#include <memory>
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

    // A file key stretched from a password (secret) with one salt and cost. An opened wallet
    // keeps it, so that saving again seals with it (a fresh nonce, the same salt) instead of
    // stretching the password for every save. Wiped when the last holder lets it go.
    class SessionKey {
    public:
        SessionKey(const std::string& password, const uint8_t* salt, const KeyParameters& parameters);
        ~SessionKey();
        SessionKey(const SessionKey&) = delete;
        SessionKey& operator=(const SessionKey&) = delete;

        bool Derived() const { return derived_; }
        const KeyParameters& Parameters() const { return parameters_; }
        const std::array<uint8_t, 16>& Salt() const { return salt_; }
        const uint8_t* Data() const { return key_.data(); }

    private:
        KeyParameters parameters_;
        std::array<uint8_t, 16> salt_{};
        std::array<uint8_t, 32> key_{};
        bool derived_ = false;
    };
    using SessionKeyPtr = std::shared_ptr<const SessionKey>;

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
    // The same under a key already stretched (its salt and cost go into the header) with a fresh
    // nonce; empty when the key is not derived or the random source fails.
    static std::optional<std::vector<uint8_t>> Seal(const uint8_t* text, size_t size, const SessionKey& key,
                                                    const ClientId& clientId);
    // A key for `password` (secret) with a fresh salt and the write parameters; null when it
    // cannot be derived (not enough memory, no random source).
    static SessionKeyPtr DeriveSessionKey(const std::string& password);
    // How many times this process has stretched a password (a measure of what unlocks and saves
    // cost, for tests).
    static uint64_t StretchCount();
    // The client id of an undamaged format-3 file, read without the password; empty for another
    // format, a damaged file or a file without one.
    static std::optional<ClientId> ReadClientId(const std::vector<uint8_t>& file);
    // The document text of a whole file (secret); empty with `error` set when the checksum or the
    // header shows damage, the password does not open it, or the key cannot be derived.
    // `key`, when given, receives the key that opened the file, for later saves. A key it already
    // holds is taken instead of stretching the password when it was made for the file's salt and
    // cost: the caller must hold it for this very `password`.
    static std::optional<std::vector<uint8_t>> Open(const std::vector<uint8_t>& file,
                                                    const std::string& password, OpenError* error,
                                                    SessionKeyPtr* key = nullptr);
};

}  // namespace velkor::core::appdata
