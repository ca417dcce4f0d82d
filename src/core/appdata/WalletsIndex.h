#pragma once

// Repair of a damaged wallets index ("wallets.data"). The index only points at wallets; the
// wallets themselves live in their folders, so a damaged or lost index can be rebuilt from them
// instead of hiding every wallet behind the new-wallet page.

#include <QString>

#include <optional>

namespace velkor::core::appdata {

class WalletsIndex {
public:
    struct Repair {
        // Where the damaged index was kept; empty when there was no file to keep.
        QString kept_as;
        // How many wallet folders the new index knows.
        int wallets = 0;
    };

    // When the index is damaged (it cannot be read as a JSON object, or its last wallet names no
    // wallet folder holding a wallet file) or missing while wallet folders hold wallet files:
    // keeps a damaged file as "wallets.data.<time>.bak", writes a new index whose last wallet is
    // the most recently saved wallet file and whose previous wallet is the one the old index
    // still named soundly, else the one saved before it, keeping the old index's other keys, and
    // answers what was done. Nothing when the index is sound,
    // when there is no wallet to name, while a legacy wallet waits for its migration (which
    // writes the index itself), or when the repair cannot be written.
    static std::optional<Repair> RepairIfDamaged();
};

}  // namespace velkor::core::appdata
