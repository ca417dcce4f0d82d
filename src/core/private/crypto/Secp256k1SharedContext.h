#pragma once

// The process's one libsecp256k1 context for signing, verifying and key arithmetic: made on first
// use, blinded with fresh random bytes, then only read, so any thread may use it at once.

#include <secp256k1.h>

namespace velkor::core::crypto {

// Throws std::runtime_error("secp256k1 context unavailable") when it cannot be made or blinded
// (no random bytes); the next call tries again.
const secp256k1_context* SharedSecp256k1Context();

}  // namespace velkor::core::crypto
