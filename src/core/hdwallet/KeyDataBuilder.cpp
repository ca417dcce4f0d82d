/*
 * Gathers a key's fields through chained setters; Build returns a copy, so later changes to the
 * builder do not reach keys already built.
 */
#include "core/hdwallet/KeyDataBuilder.h"

#include <openssl/crypto.h>

namespace velkor::core::hdwallet {

KeyDataBuilder::~KeyDataBuilder() = default;

KeyDataBuilder& KeyDataBuilder::SetLocked(bool locked) {
    key_.locked.store(locked);
    return *this;
}

KeyDataBuilder& KeyDataBuilder::SetPath(const DerivationPath& path) {
    key_.path = path;
    return *this;
}

KeyDataBuilder& KeyDataBuilder::SetPrivateKey(const std::vector<uint8_t>& key) {
    // The old secret is cleared before the assignment, which may free its buffer without clearing
    // it.
    if (!key_.private_key.empty()) {
        OPENSSL_cleanse(key_.private_key.data(), key_.private_key.size());
    }
    key_.private_key = key;
    return *this;
}

KeyDataBuilder& KeyDataBuilder::SetPublicKey(const std::vector<uint8_t>& key) {
    key_.public_key = key;
    return *this;
}

KeyData KeyDataBuilder::Build() const {
    return key_;
}

}  // namespace velkor::core::hdwallet
