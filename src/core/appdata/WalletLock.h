#pragma once

// The lock that keeps one wallet to one running copy of the program. Two copies on one wallet
// would each make and save their own client UUID, and the rows one of them encrypts under its
// UUID would be unreadable once the other's UUID is the one stored.

#include "core/identity/WalletId.h"

#include <QString>

namespace velkor::core::appdata {

class WalletLock {
public:
    enum class Result {
        Held,   // this process holds the lock
        InUse,  // another running copy holds it
        Failed  // the lock file cannot be made (a read-only folder, a full disk)
    };

    // Takes the lock file "quorvex.lock" in the wallet's folder (made when missing) for this
    // process, or finds it already taken by this process. A lock left by a copy whose process is
    // gone counts as free.
    static Result Acquire(const WalletId& id);
    // Gives the wallet's lock up; nothing when this process does not hold it.
    static void Release(const WalletId& id);
    // True when this process holds the wallet's lock.
    static bool IsHeld(const WalletId& id);
    // <app data>/<wallet id>/quorvex.lock
    static QString LockFilePath(const WalletId& id);
};

}  // namespace velkor::core::appdata
