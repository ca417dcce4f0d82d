/*
 * Creates the process's libsecp256k1 context inside the initialiser of a function-local static,
 * which C++ runs in one thread while others wait. When the initialiser throws, the static stays
 * unset, and this is what lets a later call retry. The raw context has no owner until it is
 * returned, so each failure path destroys it first.
 */
#include "core/private/crypto/Secp256k1SharedContext.h"

#include "core/private/crypto/Crypto.h"

#include <openssl/crypto.h>

#include <array>
#include <stdexcept>

namespace velkor::core::crypto {

const secp256k1_context* SharedSecp256k1Context() {
    static const secp256k1_context* const context = [] {
        secp256k1_context* made = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
        if (made == nullptr) {
            throw std::runtime_error("secp256k1 context unavailable");
        }
        std::array<uint8_t, 32> blinding{};
        try {
            RandomBytes(blinding.size(), blinding.data());
        } catch (const std::exception&) {
            secp256k1_context_destroy(made);
            throw std::runtime_error("secp256k1 context unavailable");
        }
        const int randomised = secp256k1_context_randomize(made, blinding.data());
        // The seed is wiped before the result is examined, so both outcomes leave it cleared.
        OPENSSL_cleanse(blinding.data(), blinding.size());
        if (randomised != 1) {
            secp256k1_context_destroy(made);
            throw std::runtime_error("secp256k1 context unavailable");
        }
        return made;
    }();
    return context;
}

}  // namespace velkor::core::crypto
