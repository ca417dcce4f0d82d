#pragma once

// What the holder of a reserved key uses of the guard that reserves it: the key, and what the
// release is to do. Code below the HD wallet (the swap record, which keeps its keys' guards)
// reaches a guard only through this; KeyDataGuard implements it.

#include <memory>

namespace velkor::core::hdwallet {

class KeyData;

class IKeyGuard {
public:
    virtual ~IKeyGuard() = default;

    // The reserved key, shared with the key store.
    virtual const std::shared_ptr<KeyData>& GetKeyData() const = 0;
    // Clear the key's locked mark on release.
    virtual void SetUnlockOnRelease(bool value) = 0;
    // Delete the key's saved state on release.
    virtual void SetRemoveStateOnRelease(bool value) = 0;
};

}  // namespace velkor::core::hdwallet
