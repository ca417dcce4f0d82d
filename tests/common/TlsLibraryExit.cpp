#include "common/TlsLibraryExit.h"

#include <openssl/crypto.h>

#include <stdexcept>

namespace velkor::test {

void KeepTlsLibraryStateUntilExit() {
    // Only the first initialisation decides whether the exit handler is installed.
    if (OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) != 1) {
        throw std::runtime_error("cannot initialise the tls library");
    }
}

}  // namespace velkor::test
