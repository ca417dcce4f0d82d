/*
 * Creates a libsecp256k1 context for signing and verifying and blinds it with a random seed before
 * anyone can use it. A failure at any step throws, so an existing object holds a randomised
 * context.
 */
#include "core/private/crypto/ec/Secp256k1Context.h"

#include "core/private/crypto/Crypto.h"

#include <openssl/crypto.h>

#include <array>
#include <stdexcept>

namespace velkor::core::crypto::ec::secp256k1 {

Secp256k1Context::Secp256k1Context() {
    context_ = secp256k1_context_create(SECP256K1_CONTEXT_SIGN | SECP256K1_CONTEXT_VERIFY);
    if (context_ == nullptr) {
        throw std::runtime_error("secp256k1_context_create failed");
    }
    std::array<uint8_t, 32> seed{};
    try {
        RandomBytes(seed.size(), seed.data());
    } catch (...) {
        // The destructor does not run when a constructor throws, so the context must be released
        // here by hand.
        secp256k1_context_destroy(context_);
        throw;
    }
    const int randomised = secp256k1_context_randomize(context_, seed.data());
    // Wiped before the result is examined, so success and failure both clear the seed.
    OPENSSL_cleanse(seed.data(), seed.size());
    if (randomised != 1) {
        secp256k1_context_destroy(context_);
        throw std::runtime_error("secp256k1_context_create failed");
    }
}

Secp256k1Context::~Secp256k1Context() {
    secp256k1_context_destroy(context_);
}

}  // namespace velkor::core::crypto::ec::secp256k1
