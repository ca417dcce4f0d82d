#pragma once

#include "core/appdata/WalletFileCipher.h"

namespace velkor::test {

// Makes new wallet files cheap to write and open: one Argon2 pass over the smallest memory the
// library allows. The program's half-second key is tested on its own; every other test that
// writes wallet files would otherwise spend seconds and hundreds of MiB per case.
inline void UseFastWalletKey() {
    velkor::core::appdata::WalletFileCipher::SetWriteParameters({1, 8192});
}

}  // namespace velkor::test
