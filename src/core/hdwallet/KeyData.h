#pragma once

// One derived key with its marks. The marks are atomic so that the key store, guards and accounts
// can share one object across threads; path and key bytes never change once the key is stored.

#include "core/hdwallet/DerivationPath.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace velkor::core::hdwallet {

class KeyData {
public:
    KeyData() = default;
    KeyData(const KeyData& other);
    KeyData& operator=(const KeyData& other);
    // Wipes the private key.
    ~KeyData();

    // Marks, paths and both byte vectors equal.
    bool operator==(const KeyData& other) const;
    bool operator!=(const KeyData& other) const { return !(*this == other); }

    void SetNeedsUpdate(bool value) { needs_update.store(value); }
    void SetUsed(bool value) { used.store(value); }
    void SetAuxMark1(bool value) { aux_mark_1.store(value); }
    void SetAuxMark2(bool value) { aux_mark_2.store(value); }

    // Held by a guard; set and cleared by KeyDataGuard and taken from the saved state on derivation.
    std::atomic<bool> locked{false};
    // Due for the account's update callback.
    std::atomic<bool> needs_update{false};
    // In use; set only from an update result.
    std::atomic<bool> used{false};
    // Account-defined marks; set only from an update result.
    std::atomic<bool> aux_mark_1{false};
    std::atomic<bool> aux_mark_2{false};
    DerivationPath path;
    // 32-byte secp256k1 secret (secret).
    std::vector<uint8_t> private_key;
    // 33-byte compressed public key.
    std::vector<uint8_t> public_key;
};

}  // namespace velkor::core::hdwallet
