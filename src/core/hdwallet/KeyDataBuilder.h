#pragma once

#include "core/hdwallet/KeyData.h"

#include <cstdint>
#include <vector>

namespace velkor::core::hdwallet {

// Assembles a KeyData before it is stored; every field starts empty or false.
class KeyDataBuilder {
public:
    KeyDataBuilder() = default;
    // Wipes the private key it holds.
    ~KeyDataBuilder();

    KeyDataBuilder& SetLocked(bool locked);
    KeyDataBuilder& SetPath(const DerivationPath& path);
    // The 32-byte secret (secret).
    KeyDataBuilder& SetPrivateKey(const std::vector<uint8_t>& key);
    KeyDataBuilder& SetPublicKey(const std::vector<uint8_t>& key);
    // A key with the builder's marks, path and bytes.
    KeyData Build() const;

private:
    KeyData key_;
};

}  // namespace velkor::core::hdwallet
