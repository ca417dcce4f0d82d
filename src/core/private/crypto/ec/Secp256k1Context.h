#pragma once

// An owner of one libsecp256k1 context, randomised for side-channel blinding and destroyed on
// every path.

#include <secp256k1.h>

namespace velkor::core::crypto::ec::secp256k1 {

class Secp256k1Context {
public:
    // Throws "secp256k1_context_create failed", or "random bytes unavailable" when no seed for
    // the blinding can be drawn.
    Secp256k1Context();
    ~Secp256k1Context();

    Secp256k1Context(const Secp256k1Context&) = delete;
    Secp256k1Context& operator=(const Secp256k1Context&) = delete;

    const secp256k1_context* Get() const { return context_; }

private:
    secp256k1_context* context_ = nullptr;
};

}  // namespace velkor::core::crypto::ec::secp256k1
