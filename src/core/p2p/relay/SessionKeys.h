#pragma once

// The relay identity's key pair in the layout of "session.bin": the public key length (8 bytes,
// little-endian), the 65 bytes of the uncompressed public key, the private key length and the 32
// bytes of the private key. The private key is secret.

#include <optional>
#include <string>
#include <vector>

struct SessionKeys {
    // "04" and 128 lower-case hex digits: the relay address.
    std::string address;
    // 64 lower-case hex digits.
    std::string privateKey;

    // A new key pair from the operating system's generator. Throws std::runtime_error when no
    // random bytes can be had.
    static SessionKeys Generate();
    // The keys of a session file, only when the file has exactly the layout above, the public key
    // is uncompressed and it is the private key times the generator.
    static std::optional<SessionKeys> FromFileBytes(const std::vector<unsigned char>& bytes);
    std::vector<unsigned char> ToFileBytes() const;
    // Overwrites both texts.
    void Wipe();
};
